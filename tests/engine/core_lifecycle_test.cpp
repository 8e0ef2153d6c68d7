/*
 * Checks when component callbacks run and how objects behave when they are hidden, reparented,
 * copied, messaged or destroyed. A Probe appends "label.event" lines to one shared journal, and
 * the tests compare that list with the order they expect. Time moves only through Step, so a test
 * can look at the journal before a frame, run the frame, and look again. Calls sent by name are
 * checked through hit counts and the fixture's error log instead.
 */
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
// Shared by all probes, so the relative order of callbacks on different objects shows up in one
// list.
std::vector<std::string> journal;

class Probe : public Component {
  ICE_COMPONENT(Probe, Component)
 public:
  std::string label = "p";
  Ref<Object> buddy;
  int hits = 0;
  void Awake() override { journal.push_back(label + ".awake"); }
  void OnEnable() override { journal.push_back(label + ".enable"); }
  void Start() override { journal.push_back(label + ".start"); }
  void Update() override { journal.push_back(label + ".update"); }
  void OnDisable() override { journal.push_back(label + ".disable"); }
  void OnDestroy() override { journal.push_back(label + ".destroy"); }
  void Hit() { ++hits; }
  void HitBy(int n) { hits += n; }
  void Boom() { throw GameError("boom"); }
  // The string names matter: SendMessage finds Hit, HitBy and Boom by them, and the copy test
  // needs hits and buddy to carry over to the clone.
  static void Reflect(TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label).Field("buddy", &Probe::buddy).Field("hits", &Probe::hits);
    t.Op("Hit", &Probe::Hit).Op("HitBy", &Probe::HitBy).Op("Boom", &Probe::Boom);
  }
};
ICE_REGISTER(Probe)

Probe* AddProbe(Object* o, const std::string& label) {
  // On an active object outside a SceneBuild, awake and enable run inside this call, before the
  // label is set, so those two lines carry the default "p".
  auto* p = o->AddComponent<Probe>();
  p->label = label;
  return p;
}
}  // namespace

class Lifecycle : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Cleared after the base set-up, so each test starts from an empty list and can use fixed
    // indexes such as journal[2].
    journal.clear();
  }
};

TEST_F(Lifecycle, SceneObjectsAreAllEnabledBeforeAnyStarts) {
  {
    // While this build is open, adding a component does not wake it. The block has to close before
    // Step, and the labels set inside it then appear in the awake lines.
    SceneBuild build;
    Object* a = CreateObject("a");
    a->AddComponent<Probe>()->label = "a";
    Object* b = CreateObject("b", a);
    b->AddComponent<Probe>()->label = "b";
  }
  // Fields are set after AddComponent while building, so wake-up sees them.
  Step();
  // Awake and enable run as a pair per object, parent before child. Only then do the starts run,
  // and the first updates follow in the same frame.
  std::vector<std::string> want{"a.awake", "a.enable", "b.awake", "b.enable", "a.start", "b.start", "a.update", "b.update"};
  EXPECT_EQ(journal, want);
}

TEST_F(Lifecycle, RuntimeComponentWakesAtOnceAndStartsNextFrame) {
  Object* o = CreateObject("o");
  AddProbe(o, "x");  // awake+enable already ran with label "p"
  EXPECT_EQ(journal, (std::vector<std::string>{"p.awake", "p.enable"}));
  Step();
  EXPECT_EQ(journal.back(), "x.update");
  // Entries 0 and 1 are the awake and enable from AddProbe, so the first frame's start must be
  // entry 2, with the update after it.
  EXPECT_EQ(journal[2], "x.start");
}

TEST_F(Lifecycle, InactiveParentDefersWakeAndDisablesChildren) {
  Object* parent = CreateObject("parent");
  // Hidden before the child exists, so the probe is added to an object that is inactive only
  // through its parent. Waking is put off until the parent shows, by which time the label is
  // already "c".
  parent->SetActive(false);
  Object* child = CreateObject("child", parent);
  AddProbe(child, "c");
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.enable"}));
  parent->SetActive(false);
  EXPECT_EQ(journal.back(), "c.disable");
  Step();
  // The three entries are awake, enable and disable. A start or update from the Step above would
  // make it four or more.
  EXPECT_EQ(journal.size(), 3u);  // no start or update while hidden
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
  Object* o = CreateObject("o");
  auto* p = AddProbe(o, "d");
  Ref<Object> ref(o);
  Step();
  Destroy(o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_EQ(FindObject("o"), nullptr);  // skipped by every later lookup
  Step();
  EXPECT_FALSE(ref);
  (void)p;
  EXPECT_EQ(journal.back(), "d.destroy");
  // Disable comes directly before destroy, so a component can rely on its disable step having run
  // first.
  EXPECT_EQ(journal[journal.size() - 2], "d.disable");
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacement) {
  Object* a = CreateObject("a");
  a->localPosition = {2, 1, 0};
  a->localRotation = 90;
  a->localScale = {2, 2, 1};
  Object* b = CreateObject("b");
  b->localPosition = {3, 4, 1};
  // The default keeps the world placement and recomputes the local one. Keeping world scale 1 and
  // angle 0 under a parent with scale 2 and angle 90 takes a local scale of 0.5 and a local angle
  // of -90.
  b->SetParent(a);
  EXPECT_NEAR(b->position().x, 3, 1e-5);
  EXPECT_NEAR(b->position().y, 4, 1e-5);
  EXPECT_NEAR(b->position().z, 1, 1e-5);
  EXPECT_NEAR(b->lossyScale().x, 1, 1e-5);
  EXPECT_NEAR(b->rotation(), 0, 1e-4);
  // With false the local values stay as they are, and without a parent they become the world
  // values.
  b->SetParent(nullptr, false);
  EXPECT_NEAR(b->position().x, b->localPosition.x, 1e-6);
  b->SetParent(a);
  // b is already a child of a, so putting a under b would close a loop.
  EXPECT_THROW(a->SetParent(b), GameError) << "cycle";
}

TEST_F(Lifecycle, FindSeesActiveObjectsOnly) {
  Object* root = CreateObject("root");
  Object* hidden = CreateObject("hidden", root);
  CreateObject("leaf", hidden);
  hidden->SetActive(false);
  EXPECT_EQ(FindObject("leaf"), nullptr);
  EXPECT_EQ(root->FindChild("hidden/leaf")->name, "leaf");  // path lookup sees inactive ones
  AddProbe(hidden, "h");
  // By default the type lookup skips components on inactive objects; passing true includes them.
  EXPECT_EQ(World::Get().FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(World::Get().FindObjectOfType<Probe>(true), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(FindObject("leaf")->name, "leaf");
  EXPECT_TRUE(World::Get().AnyActive<Probe>());
}

TEST_F(Lifecycle, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  Object* outside = CreateObject("outside");
  Object* tmpl = CreateObject("template");
  Object* inner = CreateObject("inner", tmpl);
  auto* p = AddProbe(tmpl, "t");
  p->hits = 7;
  p->buddy = inner;
  auto* q = AddProbe(inner, "i");
  q->buddy = outside;
  // Only the template's own flag is cleared. The copy goes under an active parent, so its false
  // activeSelf below shows that the flag is copied as well.
  tmpl->SetActive(false);
  Object* parent = CreateObject("parent");
  Object* copy = Instantiate(tmpl, parent);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_FALSE(copy->activeSelf());
  auto* cp = copy->GetComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->hits, 7);
  EXPECT_EQ(cp->buddy.get(), copy->GetChild(0));  // inside the copy: remapped
  EXPECT_EQ(copy->GetChild(0)->GetComponent<Probe>()->buddy.get(), outside);  // outside: kept
}

TEST_F(Lifecycle, NamedMessagesReachEveryReceiverOrLogOnce) {
  Object* o = CreateObject("box");
  auto* a = AddProbe(o, "a");
  auto* b = AddProbe(o, "b");
  SendMessage(o, "Hit");
  SendMessage(o, "HitBy", Arg::Int(3));
  // Hit adds 1 and HitBy adds 3, so 4 on both probes means each message reached each of them once.
  EXPECT_EQ(a->hits, 4);
  EXPECT_EQ(b->hits, 4);
  SendMessage(o, "Nope");
  // Two probes lack "Nope", yet there is one line, because the error is reported for the object
  // and not per component.
  EXPECT_EQ(log.errors(), std::vector<std::string>{"No receiver for Nope on box"});
}

TEST_F(Lifecycle, FailingCallGivesOneErrorLineAndTheGameGoesOn) {
  Object* o = CreateObject("bomb");
  AddProbe(o, "b");
  SendMessage(o, "Boom");
  ASSERT_EQ(log.errors().size(), 1u);
  // The exception stops at SendMessage and becomes a line naming the component type, object,
  // operation and message.
  EXPECT_EQ(log.errors()[0], "Probe on bomb: Boom failed: boom");
  Slots<int> slots{1, 2};
  // Two slots have indexes 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(slots[2], GameError);
  Ref<Object> none;
  EXPECT_THROW(none->SetActive(true), GameError);
  Step();
}
