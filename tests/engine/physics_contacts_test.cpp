/*
 * Checks which box pairs report contact and when the enter and exit events come. Boxes made by the
 * scene helper carry a Journal, so each event leaves a line naming the receiver and the other
 * object. Frame empties the journal, runs one step and returns just that frame's lines, so an
 * empty result means that nothing was reported. Tests move objects by writing their position and
 * do not depend on forces or speed.
 */
#include <functional>

#include "physics_scene.h"

using namespace engine;
using namespace physics_test;
using Lines = std::vector<std::string>;

namespace {

class ContactTest : public SceneTest {
 protected:
  // A trigger area at the origin and a body that starts well away from it.
  void SetUp() override {
    SceneTest::SetUp();
    area = Box("Area", {0, 0}, {1, 1}, true);
    mover = Box("Mover", {5, 0}, {1, 1}, false, true);
    // One frame with the boxes apart, so tests start from a settled world without contacts.
    Step();
  }
  Lines Frame() {
    journal().clear();
    Step();
    return journal();
  }
  Object* area = nullptr;
  Object* mover = nullptr;
};

TEST_F(ContactTest, EnterOnceWhileOverlappingAndLeaveWhenApart) {
  EXPECT_EQ(Frame(), Lines{});
  // Boxes 1 wide with centres 0.9 apart overlap by 0.1.
  mover->localPosition = {0.9f, 0, 0};
  EXPECT_EQ(Frame(), (Lines{"Area.enter:Mover", "Mover.enter:Area"}));
  mover->localPosition = {0.2f, 0.3f, 0};
  EXPECT_EQ(Frame(), Lines{});
  mover->localPosition = {1.0f, 0, 0};  // edges touching only: apart
  EXPECT_EQ(Frame(), (Lines{"Area.exit:Mover", "Mover.exit:Area"}));
}

TEST_F(ContactTest, PassingThroughGivesOneEnterAndOneLeave) {
  Lines all;
  // Steps of 0.25 are exact in floating point. The boxes overlap from x = 0.75 down to -0.75,
  // seven frames in a row, which must still give a single enter and a single exit.
  for (float x = 3; x >= -3; x -= 0.25f) {
    mover->localPosition = {x, 0, 0};
    for (auto& l : Frame()) all.push_back(l);
  }
  EXPECT_EQ(all, (Lines{"Area.enter:Mover", "Mover.enter:Area", "Area.exit:Mover", "Mover.exit:Area"}));
}

TEST_F(ContactTest, EndingAContactGivesTheLeaveInThatFrame) {
  struct Case {
    const char* how;
    std::function<void(Object* area, Object* mover)> end;
    Lines leaves;
  };
  // An object that is hidden or destroyed gets no exit itself, so only its partner writes a line.
  // If just the collider is disabled or destroyed, its object is still active and both sides hear
  // it.
  const Case cases[] = {
      {"collider disabled", [](Object*, Object* m) { m->GetComponent<Collider2D>()->SetEnabled(false); },
       {"Area.exit:Mover", "Mover.exit:Area"}},
      {"object hidden", [](Object*, Object* m) { m->SetActive(false); }, {"Area.exit:Mover"}},
      {"partner hidden", [](Object* a, Object*) { a->SetActive(false); }, {"Mover.exit:Area"}},
      {"object destroyed", [](Object*, Object* m) { Destroy(m); }, {"Area.exit:Mover"}},
      {"collider destroyed", [](Object*, Object* m) { Destroy(m->GetComponent<Collider2D>()); },
       {"Area.exit:Mover", "Mover.exit:Area"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Removes the objects of the previous case, or of SetUp, so area and mover have to be made
    // anew before use.
    World::Get().Reset();
    area = Box("Area", {0, 0}, {1, 1}, true);
    mover = Box("Mover", {0.5f, 0}, {1, 1}, false, true);
    ASSERT_EQ(Frame(), (Lines{"Area.enter:Mover", "Mover.enter:Area"}));
    c.end(area, mover);
    EXPECT_EQ(Frame(), c.leaves);
    EXPECT_EQ(Frame(), Lines{});  // once, and nothing dangling afterwards
  }
}

TEST_F(ContactTest, ACollidersBackOnEntersAgain) {
  mover->localPosition = {0, 0, 0};
  Frame();
  auto* box = mover->GetComponent<Collider2D>();
  box->SetEnabled(false);
  Frame();
  box->SetEnabled(true);
  // Neither box has moved; switching the collider back on counts as a new contact.
  EXPECT_EQ(Frame(), (Lines{"Area.enter:Mover", "Mover.enter:Area"}));
}

// Destroyed late in the frame (by another object's destruction): the partner still hears it.
class DestroysBuddy : public Component {
  ICE_COMPONENT(DestroysBuddy, Component)
 public:
  Ref<Object> buddy;
  // Runs while the killer is being destroyed at the end of the frame, so the buddy is still in
  // contact when that frame's contact pass happens.
  void OnDestroy() override { Destroy(buddy.get()); }
  static void Reflect(TypeBuilder<DestroysBuddy>&) {}
};
ICE_REGISTER(DestroysBuddy)

TEST_F(ContactTest, DestroyedAfterTheContactPassStillLeaves) {
  mover->localPosition = {0, 0, 0};
  Frame();
  Object* killer = CreateObject("Killer");
  killer->AddComponent<DestroysBuddy>()->buddy = mover;
  Destroy(killer);
  // The exit arrives in the same frame as the late destruction, not one frame later.
  EXPECT_EQ(Frame(), Lines{"Area.exit:Mover"});
  EXPECT_EQ(Frame(), Lines{});
}

TEST_F(ContactTest, PairsNeedATriggerAndABody) {
  struct Case {
    bool triggerA, bodyA, triggerB, bodyB, contact;
  };
  // A pair reports when at least one side is a trigger and at least one has a body; one box may
  // supply both. Two bodies without a trigger, or two triggers without a body, stay silent.
  const Case cases[] = {
      {true, false, false, true, true},   {true, true, false, false, true},  {true, true, true, true, true},
      {true, false, true, false, false},  {false, true, false, true, false}, {false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.triggerA << c.bodyA << c.triggerB << c.bodyB);
    World::Get().Reset();
    Box("A", {0, 0}, {1, 1}, c.triggerA, c.bodyA);
    Box("B", {0.5f, 0.5f}, {1, 1}, c.triggerB, c.bodyB);
    // Both boxes carry a journal, so one contact writes two lines.
    EXPECT_EQ(Frame().size(), c.contact ? 2u : 0u);
  }
}

TEST_F(ContactTest, CollidersOfOneObjectDoNotTouchEachOther) {
  Object* both = Box("Both", {10, 0}, {1, 1}, true, true);
  // The object already has a trigger box and a body, enough for a contact with another object, but
  // its own second box must not count as a partner.
  both->AddComponent<BoxCollider2D>();
  EXPECT_EQ(Frame(), Lines{});
}

}  // namespace
