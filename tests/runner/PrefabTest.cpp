// Prefabs in scene files: copies built in place, templates named by reference fields, and the
// loader's one error line for every way a prefab can be wrong.
#include <filesystem>
#include <fstream>

#include "engine/core/SceneFile.h"
#include "engine/physics/Colliders.h"
#include "tests/runner/RunnerProbe.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

using namespace engine;
using runnertest::RunnerProbe;
namespace fs = std::filesystem;

namespace {

// A dialog-like prefab: its probe points at its own parts, its button wires to its own child.
const char* kCard = R"({"name": "Card", "pos": [1, 2, 0], "components": [
    {"type": "RunnerProbe", "target": "Card/Face/Label", "peer": "Card/Face",
     "onFire": [{"target": "Card/Face", "op": "Fire", "arg": 3}]}],
  "children": [{"name": "Face", "components": [{"type": "RunnerProbe", "count": 4}],
                "children": [{"name": "Label"}]}]})";

// Gives each test a scene folder of its own with card.json in its prefabs subfolder, where the
// loader looks for a prefab by name. A test writes more prefabs if it needs them, loads scene text
// through Load, then compares the objects in the world, the error log and the probes' call list.
class Prefabs : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The call list is static and outlives a test, so hooks recorded by earlier tests would
    // otherwise show up in the comparisons.
    RunnerProbe::calls().clear();
    fs::create_directories(dir / "prefabs");
    Write("prefabs/card.json", kCard);
  }
  // Replaces a file that is already there, which lets a loop load one scene after another under
  // the same name. The stream is a temporary, so the text is on disk when the call returns.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // Writes and loads a scene file; its file name for error lines.
  bool Load(const std::string& text, std::string* file = nullptr) {
    // The text goes through a real file because prefabs are found relative to the scene's folder
    // and error lines begin with the scene file's path.
    Write("scene.json", text);
    if (file) *file = (dir / "scene.json").string();
    return LoadSceneFile((dir / "scene.json").string());
  }
  // Looks at top-level objects and returns the first match, or null. A template is not among the
  // roots, so null also shows that a prefab was not placed in the world.
  static Object* Root(const std::string& name) {
    for (auto& r : World::Get().roots())
      if (r->name == name) return r.get();
    return nullptr;
  }
  TempDir temp;
  // Initialised from temp, so it has to stay declared after it.
  fs::path dir = temp.path();
};

// The first copy overrides name, position and active state; the second gives nothing but the
// prefab, so it keeps the name Card and the position 1, 2, 0. Left is inactive, so its two probes
// are absent from the expected calls, and no Start appears because no frame is stepped. The parent
// wakes before its child, with Awake and OnEnable together for each object.
TEST_F(Prefabs, EachCopyIsBuiltInPlaceWithItsOwnPartsAndTheCopysTransform) {
  ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Screen", "components": [{"type": "RunnerProbe", "target": "Screen/Left/Face/Label"}],
       "children": [{"prefab": "card", "name": "Left", "pos": [-3, 0, 0], "active": false},
                    {"prefab": "card"}]}]})"));
  EXPECT_TRUE(log.errors().empty());
  Object* screen = Root("Screen");
  Object* left = screen->FindChild("Left");
  Object* right = screen->FindChild("Card");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->localPosition, (Vec3{-3, 0, 0}));
  EXPECT_FALSE(left->activeSelf());
  EXPECT_EQ(right->localPosition, (Vec3{1, 2, 0}));
  // A path in the scene uses the copy's new name, Left, while paths written inside the prefab
  // still begin with Card.
  EXPECT_EQ(screen->GetComponent<RunnerProbe>()->target.get(), left->FindChild("Face/Label"));
  // Both copies come from the same text, "Card/Face/Label", yet each must reach its own label.
  // Read as a scene path, it could not lead the renamed copy to its own parts.
  for (Object* card : {left, right}) {
    auto* probe = card->GetComponent<RunnerProbe>();
    EXPECT_EQ(probe->target.get(), card->FindChild("Face/Label"));
    EXPECT_EQ(probe->peer.get(), card->FindChild("Face")->GetComponent<RunnerProbe>());
    EXPECT_EQ(probe->onFire.calls[0].target.get(), card->FindChild("Face"));
    EXPECT_EQ(card->FindChild("Face")->GetComponent<RunnerProbe>()->count, 4);
  }
  // The hidden copy sleeps; the shown one comes to life with its scene.
  EXPECT_EQ(RunnerProbe::calls(), (std::vector<std::string>{"Awake Screen", "OnEnable Screen", "Awake Card",
                                                            "OnEnable Card", "Awake Face", "OnEnable Face"}));
}

// A shared panel in scenes that differ: the copy's own components set fields of the root's (here
// reaching into the scene around it) and add what this scene's copy alone needs.
TEST_F(Prefabs, ACopysComponentsSetFieldsOfItsRootOrAddToIt) {
  // The root already has a RunnerProbe, so that entry changes the fields it names and leaves the
  // others; it has no BoxCollider2D, so that one is added. The path "Stage" is read from the
  // scene, not from inside the prefab.
  ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Stage"},
      {"prefab": "card", "components": [{"type": "RunnerProbe", "target": "Stage", "count": 7},
                                        {"type": "BoxCollider2D", "enabled": false, "size": [2, 3]}]}]})"));
  EXPECT_TRUE(log.errors().empty());
  Object* card = Root("Card");
  ASSERT_NE(card, nullptr);
  // Exactly one: the entry was merged into the prefab's probe and did not become a second one.
  ASSERT_EQ(card->GetComponents<RunnerProbe>().size(), 1u);
  auto* probe = card->GetComponent<RunnerProbe>();
  EXPECT_EQ(probe->target.get(), Root("Stage"));
  EXPECT_EQ(probe->count, 7);
  EXPECT_EQ(probe->peer.get(), card->FindChild("Face")->GetComponent<RunnerProbe>());  // the prefab's own
  // The copy's entry names target and count alone, so the wiring still comes from the prefab.
  EXPECT_EQ(probe->onFire.calls[0].target.get(), card->FindChild("Face"));
  auto* box = card->GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(box->size, (Vec2{2, 3}));
}

TEST_F(Prefabs, APrefabMayHoldCopiesOfOthers) {
  // Two sets of paths meet here. Tray's own path goes through the name it gave the copy,
  // "Tray/Top/Face", while the card inside keeps resolving "Card/Face/Label" from its own root,
  // now called Top.
  Write("prefabs/tray.json", R"({"name": "Tray", "components": [{"type": "RunnerProbe", "target": "Tray/Top/Face"}],
                                  "children": [{"prefab": "card", "name": "Top"}]})");
  // The copy gives no name, so the root takes the prefab's name, Tray.
  ASSERT_TRUE(Load(R"({"objects": [{"prefab": "tray"}]})"));
  Object* tray = Root("Tray");
  EXPECT_EQ(tray->GetComponent<RunnerProbe>()->target.get(), tray->FindChild("Top/Face"));
  EXPECT_EQ(tray->FindChild("Top")->GetComponent<RunnerProbe>()->target.get(), tray->FindChild("Top/Face/Label"));
}

TEST_F(Prefabs, AReferenceNamesTheTemplateWhichStaysAsleepUntilInstantiated) {
  // An object with a "prefab" key takes the place of a path. An Object field receives the
  // template's root, and a RunnerProbe field receives the probe on that root.
  ASSERT_TRUE(Load(R"({"objects": [{"name": "Maker", "components": [{"type": "RunnerProbe",
                        "target": {"prefab": "card"}, "peer": {"prefab": "card"}}]}]})"));
  // Two frames give the template time to wake if it were going to. Maker reaches Start, and the
  // card's probes must record nothing.
  Step(2);
  auto* maker = Root("Maker")->GetComponent<RunnerProbe>();
  Object* card = maker->target.get();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isTemplate());
  EXPECT_EQ(maker->peer.get(), card->GetComponent<RunnerProbe>());  // one template per prefab
  EXPECT_EQ(Root("Card"), nullptr);                                  // not in the world
  EXPECT_EQ(RunnerProbe::calls(), (std::vector<std::string>{"Awake Maker", "OnEnable Maker", "Start Maker"}));

  // The copy's references have to point at the copy's own parts; one still aimed at the template
  // would lead to an object that never wakes.
  Object* copy = Instantiate(card, nullptr);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->GetComponent<RunnerProbe>()->target.get(), copy->FindChild("Face/Label"));
  EXPECT_EQ(copy->GetComponent<RunnerProbe>()->onFire.calls[0].target.get(), copy->FindChild("Face"));
  // No frame is stepped after Instantiate, so the hooks ran inside the call, with the child's
  // last.
  EXPECT_EQ(RunnerProbe::calls().back(), "OnEnable Face");
}

// One faulty scene and the error it must give. The what text does no more than label the case in a
// failure message.
struct BadPrefab {
  const char* what;
  const char* scene;
  const char* error;  // after "<scene file>: "; {dir} stands for the scene folder
};

const BadPrefab kBadPrefabs[] = {
    {"missing file", R"({"objects": [{"prefab": "nope"}]})",
     "/objects/0/prefab: {dir}/prefabs/nope.json: cannot read the file"},
    {"a name that leaves the prefab folder", R"({"objects": [{"prefab": "../scene"}]})",
     "/objects/0/prefab: expected a prefab name, got '../scene'"},
    {"a copy with children of its own", R"({"objects": [{"prefab": "card", "children": []}]})",
     "/objects/0/children: unknown key 'children' (a prefab copy takes name, tag, active, pos, rot, scale and "
     "components)"},
    {"a copy's component of no known type", R"({"objects": [{"prefab": "card", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type: unknown component type 'Nope'"},
    {"a copy's field read in the prefab's own paths, not the scene's",
     R"({"objects": [{"prefab": "card", "name": "Left", "components": [{"type": "RunnerProbe", "target": "Card/Face"}]}]})",
     "/objects/0/components/0/target: no object at path 'Card/Face'"},
    {"a bad value on the copy", R"({"objects": [{"prefab": "card", "pos": "here"}]})",
     "/objects/0/pos: expected [x, y, z], got \"here\""},
    {"a fault inside the prefab", R"({"objects": [{"prefab": "broken"}]})",
     "/objects/0: in {dir}/prefabs/broken.json: /children/0/components/0/type: unknown component type 'Nope'"},
    {"a reference out of the prefab", R"({"objects": [{"name": "Keep"}, {"prefab": "leaky"}]})",
     "/objects/1: in {dir}/prefabs/leaky.json: /components/0/target: no object at path 'Keep' in the prefab "
     "(its paths start at its root 'Leaky')"},
    {"a prefab that contains itself", R"({"objects": [{"prefab": "loop_a"}]})",
     "/objects/0: in {dir}/prefabs/loop_a.json: /children/0: in {dir}/prefabs/loop_b.json: /children/0/prefab: "
     "prefab 'loop_a' contains itself (loop_a > loop_b > loop_a)"},
    {"a template with a fault", R"({"objects": [{"name": "M", "components": [
          {"type": "RunnerProbe", "target": {"prefab": "broken"}}]}]})",
     "/objects/0/components/0/target: in {dir}/prefabs/broken.json: /children/0/components/0/type: "
     "unknown component type 'Nope'"},
    {"a template without the component asked for", R"({"objects": [{"name": "M", "components": [
          {"type": "RunnerProbe", "peer": {"prefab": "bare"}}]}]})",
     "/objects/0/components/0/peer: prefab 'bare' has no RunnerProbe"},
};

// The cases run one after another in the same world, so what a failed load left behind would also
// upset the cases after it.
TEST_F(Prefabs, EachBadPrefabGivesOneErrorLineAndLeavesNothingBuilt) {
  Write("prefabs/broken.json", R"({"name": "Broken", "children": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  // The scene that uses this does have an object named Keep, so the expected error shows that a
  // prefab's paths cannot reach into the scene around it.
  Write("prefabs/leaky.json", R"({"name": "Leaky", "components": [{"type": "RunnerProbe", "target": "Keep"}]})");
  // Neither file is wrong alone; the fault appears when following loop_b leads back to loop_a.
  Write("prefabs/loop_a.json", R"({"name": "A", "children": [{"prefab": "loop_b"}]})");
  Write("prefabs/loop_b.json", R"({"name": "B", "children": [{"prefab": "loop_a"}]})");
  // A valid prefab with no components, so the missing probe is the one thing to complain about.
  Write("prefabs/bare.json", R"({"name": "Bare"})");
  for (const auto& c : kBadPrefabs) {
    SCOPED_TRACE(c.what);
    // Without this, errors from earlier cases would be compared along with this one's.
    log.Clear();
    std::string file;
    EXPECT_FALSE(Load(c.scene, &file));
    std::string error = c.error;
    // Loops because an error can hold the mark more than once: the loop case names two files. The
    // 5 is the length of "{dir}".
    for (size_t at; (at = error.find("{dir}")) != std::string::npos;) error.replace(at, 5, dir.string());
    // Comparing with a list of one also fails when a second line follows from the first fault.
    EXPECT_EQ(log.errors(), std::vector<std::string>{file + ": " + error});
    // A frame gives half-built objects the chance to wake and show themselves. Some scenes hold a
    // sound object, such as Keep, before the faulty one, and that must be gone too.
    Step();
    EXPECT_TRUE(World::Get().roots().empty());
    // The list is not cleared between cases, so a hook that ran in an earlier one still shows
    // here.
    EXPECT_TRUE(RunnerProbe::calls().empty());
  }
}

}  // namespace
