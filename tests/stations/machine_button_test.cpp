// The press-and-hold machine buttons and the order-hint magnifier.
#include "game/ads/AdsPanelOpen.h"
#include "game/stations/machienOnAtmouseDown.h"
#include "stations/GameplayFixture.h"

using icestand::machienOnAtmouseDown;

// Adds hand-built machine buttons and direct press and release calls to the fixture's world, so a
// test needs no pointer positions.
class GameplayMachineButton : public GameplayWorld {
 protected:
  // The tag is set before the component is added, so it is there whenever the component first
  // reads it.
  machienOnAtmouseDown* Button(const std::string& tag) {
    Object* o = engine::CreateObject(tag + " button");
    o->tag = tag;
    o->AddComponent<engine::BoxCollider2D>();
    auto* b = o->AddComponent<machienOnAtmouseDown>();
    // Both animators start disabled, so finding them enabled later shows that the press did it.
    for (int i = 0; i < 2; ++i) {
      auto* a = engine::CreateObject("anim" + std::to_string(i), o)->AddComponent<engine::Animator>();
      a->SetEnabled(false);
      b->anims.push_back(a);
      b->G_items.push_back(engine::CreateObject("face" + std::to_string(i), o));
    }
    return b;
  }
  // As the pointer router delivers them: through the call guard.
  static void Press(engine::Component* c) { engine::Guarded(c, "OnPress", [&] { c->OnPress(); }); }
  static void Release(engine::Component* c) { engine::Guarded(c, "OnRelease", [&] { c->OnRelease(); }); }
};

TEST_F(GameplayMachineButton, HoldingRunsMachineZeroAndTheProductBringsItsNextControl) {
  auto* button = Button("2ndMachineOn");
  Step();
  Mark();
  Press(button);
  EXPECT_TRUE(button->anims[0]->enabled() && button->anims[1]->enabled());
  Seconds(0.5f);
  Release(button);
  EXPECT_FALSE(button->anims[0]->enabled() || button->anims[1]->enabled());
  // The whole list is compared in order, so an extra, repeated or reordered cue since Mark() fails
  // too.
  EXPECT_EQ(CuesSinceMark(), (std::vector<std::string>{"+machine", "+Effect1", "-machine", "-Effect1"}));

  // A new move towards the same place starts every frame; the control settles there.
  G(29)->GetComponent<engine::SpriteRenderer>()->SetAlpha(0.95f);
  Seconds(3);
  ExpectAt(G(20)->position(), 1.91f, -2.32f);
  EXPECT_FALSE(G(49)->activeSelf());
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(GameplayMachineButton, MachineOneShowsItsHeldFace) {
  auto* button = Button("HookRotater");
  Step();
  Press(button);
  // Face 0 belongs to the held state and face 1 to rest, so press and release must each flip both.
  EXPECT_TRUE(button->G_items[0]->activeSelf());
  EXPECT_FALSE(button->G_items[1]->activeSelf());
  Release(button);
  EXPECT_FALSE(button->G_items[0]->activeSelf());
  EXPECT_TRUE(button->G_items[1]->activeSelf());
  // The alpha is raised only after the release, so the control has to arrive without the button
  // being held.
  G(30)->GetComponent<engine::SpriteRenderer>()->SetAlpha(1);
  Seconds(3);
  ExpectAt(G(22)->position(), 1.91f, -2.325f);
  EXPECT_FALSE(G(51)->activeSelf());
}

TEST_F(GameplayMachineButton, PressAndReleaseDoNothingWhileAGateIsUp) {
  auto* button = Button("2ndMachineOn");
  Step();
  // One gate is up per round, the ad panel first and then the settings, so each is shown to block
  // on its own.
  for (bool adPanel : {true, false}) {
    SCOPED_TRACE(adPanel ? "ad panel" : "settings");
    icestand::AdsPanelOpen::IsAdsPanelOpen = adPanel;
    OpenSettings(!adPanel);
    Step();
    Mark();
    Press(button);
    EXPECT_FALSE(button->anims[0]->enabled());
    // A working release would switch this animator off, so it is switched on by hand first;
    // finding it still on shows the release was ignored.
    button->anims[0]->SetEnabled(true);
    Release(button);
    EXPECT_TRUE(button->anims[0]->enabled());
    button->anims[0]->SetEnabled(false);
    EXPECT_TRUE(CuesSinceMark().empty());
  }
}

// The hint is magnified while held, its collider off so the big hint catches nothing else, and
// goes back to its resting place and size, pressable again, when let go.
TEST_F(GameplayMachineButton, HintMagnifiesWhileHeldInTheShopAndAtTheConeChoice) {
  Seconds(2.1f);  // the hint has arrived at (1.42, 3.1)
  auto* hint = G(19)->AddComponent<machienOnAtmouseDown>();
  Step();
  Press(hint);
  Step(2);
  ExpectAt(G(19)->localPosition, 0.708f, 2.573f);
  EXPECT_FLOAT_EQ(G(19)->localScale.x, 1.5f);
  EXPECT_FALSE(ColliderOn(G(19)));
  Release(hint);
  Step(2);
  ExpectAt(G(19)->localPosition, 1.42f, 3.1f);
  EXPECT_FLOAT_EQ(G(19)->localScale.x, 1);
  EXPECT_TRUE(ColliderOn(G(19)));

  // With this panel active the same component uses other sizes: 200 held and 100 at rest, against
  // 1.5 and 1 above.
  Panel(7)->SetActive(true);
  Press(hint);
  Step(2);
  EXPECT_FLOAT_EQ(G(19)->localScale.x, 200);
  EXPECT_FALSE(ColliderOn(G(19)));
  Release(hint);
  // Checked before any further step, whereas the first half lets two frames pass after the
  // release.
  EXPECT_TRUE(ColliderOn(G(19))) << "on at once under the cone choice panel";
  Step(2);
  ExpectAt(G(19)->localPosition, 198, 167);
  EXPECT_FLOAT_EQ(G(19)->localScale.x, 100);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}
