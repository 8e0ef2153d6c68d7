/*
 * Feeds the scene loader broken, hostile and well-formed files, then checks the error log and the
 * world left behind. A persistent Keeper stands in the world before each test, so one remaining
 * root after a failed load means that nothing was built. RunnerProbe writes its lifecycle calls to
 * a shared list, which shows both the order of waking and starting and whether a refused file woke
 * anything. Failure cases clear the log, load, and compare the complete list of errors, so a
 * second error line fails as surely as a wrong one.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneFile.h"
#include "tests/runner/RunnerProbe.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

using namespace engine;
using runnertest::RunnerProbe;

namespace {

// The macro has to expand to a string literal, because it is joined to the path by literal
// concatenation.
const std::string kFixtures = ICESTAND_TEST_DIR "/runner/fixtures";

class SceneFile : public EngineTest {
 protected:
  // The call list is static and outlives a test, so entries from an earlier test would break the
  // exact comparisons below.
  void SetUp() override {
    EngineTest::SetUp();
    RunnerProbe::calls().clear();
    keeper = CreateObject("Keeper");
    badge = CreateObject("Badge", keeper);
    // Badge is a child of Keeper and survives with it, so both pointers stay usable after a scene
    // is loaded.
    DontDestroyOnLoad(keeper);
  }
  // Searches top-level objects only and returns the first match, or null. The world keeps
  // ownership of the result.
  Object* Root(const std::string& name) {
    for (auto& r : World::Get().roots())
      if (r->name == name) return r.get();
    return nullptr;
  }
  Object* keeper = nullptr;
  Object* badge = nullptr;
};

// One refused file. The members are plain pointers, which suits a table made of string literals.
struct BadFile {
  const char* what;
  const char* text;
  const char* error;  // after "<file>: "
};

// Paths count from zero, so items/1 is the second slot: "A/C" before it resolves. Syntax errors
// give a column counted from one: in the first text the opening bracket is character 13 and the
// stray brace 14. The misspelt keys cuont and wieght are what their cases test, so correcting them
// would remove the expected error.
const BadFile kBadFiles[] = {
    {"bad JSON", R"({"objects": [})",
     "line 1, column 14: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type: unknown component type 'Nope'"},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "RunnerProbe", "cuont": 1}]}]})",
     "/objects/0/components/0/cuont: unknown field 'cuont' of RunnerProbe"},
    {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "RunnerProbe", "count": "three"}]}]})",
     "/objects/0/components/0/count: expected an integer, got \"three\""},
    {"unknown object key", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
     "/objects/0/position: unknown key 'position' (expected name, tag, active, pos, rot, scale, components, children)"},
    {"bad transform", R"({"objects": [{"name": "A"}, {"name": "B", "pos": [0, "x"]}]})",
     "/objects/1/pos: expected a number, got \"x\""},
    {"bad path in a slot list",
     R"({"objects": [{"name": "A", "children": [{"name": "C", "components": [
          {"type": "RunnerProbe", "items": ["A/C", "A/Missing"]}]}]}]})",
     "/objects/0/children/0/components/0/items/1: no object at path 'A/Missing'"},
    {"component reference to an object without one",
     R"({"objects": [{"name": "A", "components": [{"type": "RunnerProbe", "peer": "B"}]}, {"name": "B"}]})",
     "/objects/0/components/0/peer: object 'B' has no RunnerProbe"},
    {"record field", R"({"objects": [{"name": "A", "components": [
          {"type": "RunnerProbe", "entries": [{"thing": "A", "wieght": 2}]}]}]})",
     "/objects/0/components/0/entries/0/wieght: unknown field 'wieght' of RunnerEntry"},
    {"wiring to an operation nobody has", R"({"objects": [{"name": "A", "components": [
          {"type": "RunnerProbe", "onFire": [{"target": "B", "op": "Fire"}]}]}, {"name": "B"}]})",
     "/objects/0/components/0/onFire/0/op: no component of 'B' has an operation Fire"},
    {"wiring argument of the wrong kind", R"({"objects": [{"name": "A", "components": [
          {"type": "RunnerProbe", "onFire": [{"target": "A", "op": "Fire", "arg": "x"}]}]}]})",
     "/objects/0/components/0/onFire/0/arg: Fire takes int, got \"x\""},
    {"wiring to a missing object", R"({"objects": [{"name": "A", "components": [
          {"type": "RunnerProbe", "onFire": [{"target": "Nope", "op": "Fire"}]}]}]})",
     "/objects/0/components/0/onFire/0/target: no object at path 'Nope'"},
};

TEST_F(SceneFile, EachBadFileGivesOneErrorLineAndLeavesNothingBuilt) {
  TempDir tmp;
  // One path serves the whole table; opening the stream truncates the file, so no tail of a longer
  // text remains.
  const std::string file = tmp.file("bad_scene.json");
  for (const auto& c : kBadFiles) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of this statement, which puts the text on disk before
    // the loader opens it.
    std::ofstream(file) << c.text;
    log.Clear();
    EXPECT_FALSE(LoadSceneFile(file));
    EXPECT_EQ(log.errors(), std::vector<std::string>{file + ": " + c.error});
    // Start runs on a step and not during the load, so a step is needed to expose a component that
    // was left behind.
    Step();
    // Badge is a child and does not count as a root. This is an ASSERT because leftovers would
    // also spoil the following cases.
    ASSERT_EQ(World::Get().roots().size(), 1u);  // only the persistent Keeper
    // Catches a probe that woke and was then destroyed, which the root count alone would miss.
    EXPECT_TRUE(RunnerProbe::calls().empty());
  }
  log.Clear();
  EXPECT_FALSE(LoadSceneFile(kFixtures + "/absent.json"));
  EXPECT_EQ(log.errors(), std::vector<std::string>{kFixtures + "/absent.json: cannot read the file"});
}

// Joins the given number of copies; zero or a negative count gives an empty string.
std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// Input built to crash or exhaust the loader: each gives one short, printable line and nothing built.
TEST_F(SceneFile, HostileFilesGiveOneShortLine) {
  // The outer object and array are levels 1 and 2, and each repeat adds two more, so 31 repeats
  // reach level 64. With 13 characters before them and 27 in each, the next brace is at 13 + 31 *
  // 27 + 1 = 851, the column expected below.
  const std::string deepChildren =
      R"({"objects": [)" + Repeat(R"({"name": "a", "children": [)", 20000) + Repeat("]}", 20000) + "]}";
  // Three levels are open before the first bracket, so the 62nd bracket is level 65. It follows 22
  // characters, hence column 84.
  const std::string deepName = R"({"objects": [{"name": )" + Repeat("[", 100000) + Repeat("]", 100000) + "}]}";
  // The closing "end" element takes the place after the last comma, which keeps the JSON valid;
  // the refusal then comes from the type check, whose message must cut the value short.
  std::string wide = R"({"objects": [{"name": [)";
  for (int i = 0; i < 100000; ++i) wide += std::to_string(i) + ",";
  wide += R"("end"]}]})";
  // The two large numbers fail at different stages: 1e400 overflows a double inside the parser,
  // which reports a column, while 1e300 parses and fails the float range check, which reports a
  // path. 4294967296 is 2^32, which would become 0 if it were cut to 32 bits. The byte cases
  // expect escapes in the message, never the raw bytes.
  const struct {
    std::string what, text, error;
  } cases[] = {
      {"a number too large for a double", R"({"objects": [{"name": "A", "rot": 1e400}]})",
       "line 1, column 40: number overflow parsing '1e400'"},
      {"a number too large for a float", R"({"objects": [{"name": "A", "rot": 1e300}]})",
       "/objects/0/rot: expected a number in the float range, got 1e+300"},
      {"an int out of range in wiring", R"({"objects": [{"name": "A", "components": [
          {"type": "RunnerProbe", "onFire": [{"target": "A", "op": "Fire", "arg": 4294967296}]}]}]})",
       "/objects/0/components/0/onFire/0/arg: Fire takes int, got 4294967296"},
      {"20,000 nested children", deepChildren, "line 1, column 851: nested deeper than 64 levels"},
      {"a 100,000-deep array for a name", deepName, "line 1, column 84: nested deeper than 64 levels"},
      {"a huge value where a string belongs", wide,
       "/objects/0/name: expected a string, got [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, ...]"},
      {"control bytes", "{\"objects\": [{\"name\": \"\x01\x1b[2J\xff\"}]}",
       "line 1, column 24: syntax error while parsing value - invalid string: control character U+0001 (SOH) "
       "must be escaped to \\u0001; last read: '\"<U+0001>'"},
      {"broken UTF-8", "{\"objects\": [{\"name\": \"ok\xff\xfe\"}]}",
       "line 1, column 26: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: "
       "'\"ok\\xff'"},
  };
  TempDir tmp;
  const std::string file = tmp.file("hostile.json");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file) << c.text;
    log.Clear();
    EXPECT_FALSE(LoadSceneFile(file));
    EXPECT_EQ(log.errors(), std::vector<std::string>{file + ": " + c.error});
    Step();
    EXPECT_EQ(World::Get().roots().size(), 1u);
  }
}

// A folder, a FIFO with no writer, a device or an oversized file is refused at once.
TEST_F(SceneFile, OnlyARegularFileOfSceneSizeIsRead) {
  TempDir tmp;
  const std::string fifo = tmp.file("fifo.json"), big = tmp.file("big.json");
  // Opening a FIFO for plain reading blocks until a writer appears, so a loader that did so would
  // hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // 5u << 20 is 5,242,880 spaces, above the limit of 4,194,304 bytes, in text that is still valid
  // JSON.
  std::ofstream(big) << R"({"objects": [], "pad": ")" << std::string(5u << 20, ' ') << "\"}";
  // The first entry is the temporary folder itself. Reading /dev/zero to its end would never
  // finish, so the kind of file has to be checked before its content.
  const struct {
    std::string file, error;
  } cases[] = {
      {tmp.str(), "cannot read the file (not a regular file)"},
      {fifo, "cannot read the file (not a regular file)"},
      {"/dev/zero", "cannot read the file (not a regular file)"},
      {big, "cannot read the file (larger than 4 MiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    log.Clear();
    EXPECT_FALSE(LoadSceneFile(c.file));
    EXPECT_EQ(log.errors(), std::vector<std::string>{c.file + ": " + c.error});
  }
}

TEST_F(SceneFile, ReferencesResolveByPathAndEveryObjectWakesBeforeAnyStarts) {
  // An ASSERT, since the lines below follow pointers into the loaded scene without checking them.
  ASSERT_TRUE(LoadSceneFile(kFixtures + "/refs.json"));
  EXPECT_TRUE(log.errors().empty());
  Object* stand = Root("Stand");
  Object* shelf = stand->FindChild("Shelf");
  auto* probe = stand->GetComponent<RunnerProbe>();
  auto* shelfProbe = shelf->GetComponent<RunnerProbe>();

  // References are compared by address, so an equal-looking object elsewhere in the world would
  // not pass.
  EXPECT_EQ(probe->target.get(), shelf->FindChild("Lid"));
  EXPECT_EQ(probe->peer.get(), shelfProbe);
  ASSERT_EQ(probe->items.size(), 3u);
  EXPECT_EQ(probe->items[0].get(), shelf);
  // An empty slot keeps its place in the list; dropping it would shift badge to index 1.
  EXPECT_EQ(probe->items[1].get(), nullptr);
  EXPECT_EQ(probe->items[2].get(), badge);  // a persistent object already loaded
  ASSERT_EQ(probe->entries.size(), 1u);
  EXPECT_EQ(probe->entries[0].thing.get(), stand);
  EXPECT_EQ(probe->entries[0].weight, 2);
  ASSERT_EQ(probe->onFire.calls.size(), 1u);
  EXPECT_EQ(probe->onFire.calls[0].target.get(), shelf);
  EXPECT_EQ(probe->onFire.calls[0].arg.i, 5);
  // Being inactive or disabled does not stop the fields from loading: the shelf's probe still has
  // its count.
  EXPECT_FALSE(shelf->activeSelf());
  EXPECT_FALSE(shelfProbe->enabled());
  EXPECT_EQ(shelfProbe->count, 7);

  // The inactive shelf sleeps; the rest are created and enabled before any is started.
  EXPECT_EQ(RunnerProbe::calls(),
            (std::vector<std::string>{"Awake Stand", "OnEnable Stand", "Awake Counter", "OnEnable Counter"}));
  // The load itself ran Awake and OnEnable; Start waits for this step. The shelf's probe stays
  // silent because its object is inactive.
  Step();
  EXPECT_EQ(RunnerProbe::calls(), (std::vector<std::string>{"Awake Stand", "OnEnable Stand", "Awake Counter",
                                                            "OnEnable Counter", "Start Stand", "Start Counter"}));
}

// References inside the copied tree must move to the copy's own parts, while those leading out of
// it keep their target. The shelf is looked up through the copy, so a reference still aimed at the
// template would have a different address.
TEST_F(SceneFile, InstantiatedCopyOfALoadedTemplatePointsAtItsOwnParts) {
  ASSERT_TRUE(LoadSceneFile(kFixtures + "/refs.json"));
  Object* copy = Instantiate(Root("Stand"), nullptr);
  Object* shelf = copy->FindChild("Shelf");
  ASSERT_NE(shelf, nullptr);
  auto* probe = copy->GetComponent<RunnerProbe>();
  EXPECT_EQ(probe->target.get(), shelf->FindChild("Lid"));
  EXPECT_EQ(probe->peer.get(), shelf->GetComponent<RunnerProbe>());
  EXPECT_EQ(probe->items[0].get(), shelf);
  EXPECT_EQ(probe->items[2].get(), badge);  // outside the template: unchanged
  EXPECT_EQ(probe->entries[0].thing.get(), copy);
  EXPECT_EQ(probe->onFire.calls[0].target.get(), shelf);
  EXPECT_EQ(shelf->GetComponent<RunnerProbe>()->count, 7);
  EXPECT_FALSE(shelf->GetComponent<RunnerProbe>()->enabled());
}

TEST_F(SceneFile, BuildListBecomesTheWorldsScenes) {
  ASSERT_TRUE(InstallSceneFiles(kFixtures));
  ASSERT_EQ(World::Get().sceneCount(), 2);
  // The list stores a full path, made from the folder, the scene name and ".json".
  EXPECT_EQ(World::Get().buildList()[1].file, kFixtures + "/second.json");
  ASSERT_TRUE(World::Get().LoadSceneNow("second"));
  EXPECT_NE(Root("Other"), nullptr);
  // Keeper is still a root after the scene change because it was marked persistent.
  EXPECT_NE(Root("Keeper"), nullptr);

  TempDir tmp;
  const std::string dir = tmp.str();
  // The folder holds no splash.json, yet the one expected error concerns entry 1, whose text is a
  // path and not a plain scene name.
  std::ofstream(dir + "/build.json") << R"({"scenes": ["splash", "../up"]})";
  log.Clear();
  EXPECT_FALSE(InstallSceneFiles(dir));
  EXPECT_EQ(log.errors(), std::vector<std::string>{dir + "/build.json: /scenes/1: expected a scene name, got \"../up\""});
}

}  // namespace
