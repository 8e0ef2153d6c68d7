/*
 * Plays short scripts through the headless runner and compares the exit code, trace events and log
 * lines they leave. Run fills the options with a script, settings and the fixture scenes, and
 * TraceRun then gives access to the events by kind. Tests that need a preference file or a
 * screenshots folder build the options themselves, and the last one starts the real binary through
 * a shell. Preferences and settings live in process-wide stores, so a test can read them after a
 * run, and a declaration must come before the run that uses it.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/headless/Runner.h"
#include "engine/render/Screenshot.h"
#include "engine/services/App.h"
#include "engine/services/Prefs.h"
#include "tests/runner/RunnerProbe.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceRun.h"

using namespace engine;
using nlohmann::json;

namespace {

const std::string kFixtures = ICESTAND_TEST_DIR "/runner/fixtures";

// The test sprites exist in memory alone, so SetUp registers them before a run loads a scene that
// names them.
class Runner : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runnertest::AddTestSprites();
  }
  // Starts from fresh options each time, so a setting given to one run is not passed on to the
  // next. Empty settings text stands for no settings.
  static testrun::TraceRun Run(const std::string& script, const std::string& settings = "") {
    RunOptions o;
    o.script = script;
    o.settingsJson = settings;
    o.sceneDir = kFixtures;
    return testrun::TraceRun(o);
  }
};

// The error is the whole text of the log line, compared exactly.
struct BadScript {
  const char* script;
  const char* error;
};

TEST_F(Runner, BadCommandsAndTargetsStopWithStatusTwoNamingTheLine) {
  // A target is followed step by step, and the error quotes the part that was reached. In
  // @RunnerProbe/0/5 the probe's object is Stand, its child 0 is Shelf, and Shelf has two
  // children, so 5 fails there. An index past the end and an existing but empty entry get
  // different messages.
  const BadScript cases[] = {
      {"wait 0.1\n# fine\nframes 1  # one\njump 3", "script:4: unknown command 'jump'"},
      {"wait soon", "script:1: expected seconds, got 'soon'"},
      {"key home", "script:1: unknown key 'home' (expected back)"},
      {"tap", "script:1: usage: tap T"},
      {"press Stand", "script:1: unknown target Stand (expected @Path, @Class or X,Y)"},
      {"frames 2\npress @Nowhere",
       "script:2: unknown target @Nowhere (no object or component type 'Nowhere')"},
      {"dump @RunnerProbe.items[7]", "script:1: unknown target @RunnerProbe.items[7] (@RunnerProbe.items has 3 entries, no [7])"},
      {"dump @RunnerProbe.items[1]", "script:1: unknown target @RunnerProbe.items[1] (@RunnerProbe.items[1] is empty)"},
      {"dump @RunnerProbe.nothing", "script:1: unknown target @RunnerProbe.nothing (RunnerProbe has no field 'nothing')"},
      {"dump @Stand/Shelf/9", "script:1: unknown target @Stand/Shelf/9 ('Stand/Shelf' has 2 children, no child 9)"},
      {"dump @RunnerProbe/0/5", "script:1: unknown target @RunnerProbe/0/5 ('Stand/Shelf' has 2 children, no child 5)"},
      {"send @Stand Fire x", "script:1: Fire takes int, got 'x'"},
      {"send @Stand Fire", "script:1: Fire takes int, got nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    testrun::TraceRun r = Run(c.script);
    EXPECT_EQ(r.result.exitCode, 2);
    EXPECT_EQ(r.Logs("error"), std::vector<std::string>{c.error});
  }
}

// Tries the ways to name a target. Quotes and a backslash both keep the space in "Main Camera", a
// class name leads to Stand although Button has a probe too, and items[0]/../1 goes from Jar up to
// Shelf and down to its second child, Lid.
TEST_F(Runner, TargetsReachObjectsBySceneClassFieldChildAndParent) {
  testrun::TraceRun r = Run(R"(dump @Stand
dump @Stand/Shelf/Lid
dump "@Main Camera"
dump @Main\ Camera
dump @RunnerProbe
dump @RunnerProbe.items[0]
dump @RunnerProbe.items[0]/..
dump @RunnerProbe.items[0]/../1
dump @RunnerProbe.target
dump @RunnerProbe.peer
dump @RunnerProbe.entries[0].thing
dump @RunnerProbe.pictures[0]
dump @RunnerProbe.pictures[1]
)");
  ASSERT_EQ(r.result.exitCode, 0);
  std::vector<json> dumps = r.Events("dump");
  std::vector<json> seen;
  // A dumped sprite has no path, so it is wrapped to fit in the same list. The empty picture slot
  // gives a null sprite, where an empty object reference is an error.
  for (auto& d : dumps) seen.push_back(d.contains("path") ? d["path"] : json{{"sprite", d["sprite"]}});
  EXPECT_EQ(seen, (std::vector<json>{"Stand", "Stand/Shelf/Lid", "Main Camera", "Main Camera", "Stand", "Stand/Shelf/Jar",
                                     "Stand/Shelf", "Stand/Shelf/Lid", "Stand/Shelf/Lid", "Button", "Button",
                                     {{"sprite", "dot"}}, {{"sprite", nullptr}}}));
  EXPECT_EQ(dumps[1]["active"], false);  // inactive objects are targets too
}

// The first two dumps are compared whole, so a key that does not apply fails the test as much as a
// wrong value: Stand must have no alpha, sprite or collider, and Button no fill.
TEST_F(Runner, DumpWritesTheObjectsStateWithOnlyTheFieldsThatApply) {
  testrun::TraceRun r = Run("wait 0.25\ndump @Button\ndump @Stand\ndump @Canvas/Bar\n"
                    "send @Button SwitchCollider false\ndump @Button\n");
  ASSERT_EQ(r.result.exitCode, 0);
  std::vector<json> dumps = r.Events("dump");
  // Has to stop the test on a mismatch, because the lines below index the list.
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(dumps[0], json::parse(R"({"t": 0.25, "ev": "dump", "target": "@Button", "path": "Button", "active": true,
      "pos": [-1, -2, 0], "local": [-1, -2, 0], "rot": 0, "scale": [1, 1, 1], "alpha": 0.5, "sprite": "dot",
      "collider": true, "tag": "", "children": 0})"));
  EXPECT_EQ(dumps[1], json::parse(R"({"t": 0.25, "ev": "dump", "target": "@Stand", "path": "Stand", "active": true,
      "pos": [1, 2, 0], "local": [1, 2, 0], "rot": 0, "scale": [1, 1, 1], "tag": "Hint", "children": 1})"));
  EXPECT_EQ(dumps[2]["fill"], 0.25);
  EXPECT_EQ(dumps[2]["alpha"], 1);
  EXPECT_EQ(dumps[2]["sprite"], "dot");
  // No collider at all leaves the key out, while a collider that is switched off is written as
  // false.
  EXPECT_FALSE(dumps[2].contains("collider"));
  EXPECT_EQ(dumps[3]["collider"], false);
}

// A tap takes two frames of 1/60 s, press then release. The first gives 0.017 and 0.033; the tap
// at 0,4 hits nothing but still uses frames 3 and 4, so the third tap presses on frame 5, at
// 0.083. The hold presses on frame 7, at 0.117, and releases 30 frames later, at 0.617. The last
// tap finds the collider off and leaves no mark.
TEST_F(Runner, TapOnAWorldColliderByObjectOrPointReachesPressAndRelease) {
  testrun::TraceRun r = Run("tap @Button\ntap 0,4\ntap -1.3,-2.4\nhold @Button 0.5\n"
                    "send @Button SwitchCollider false\ntap @Button\n");
  ASSERT_EQ(r.result.exitCode, 0);
  std::vector<std::string> marks;
  // dump writes a number in its shortest form, so the sixth frame reads 0.1 and not 0.100.
  for (auto& e : r.Events("log")) marks.push_back(e["text"].get<std::string>() + " @" + e["t"].dump());
  EXPECT_EQ(marks, (std::vector<std::string>{"Button pressed @0.017", "Button released @0.033",
                                             "Button pressed @0.083", "Button released @0.1",
                                             "Button pressed @0.117", "Button released @0.617"}));
}

// GoTo takes effect on the next frame, which is why the script steps one frame before it looks for
// Other. An operation nobody receives is logged as an error but does not stop the script or change
// its exit code.
TEST_F(Runner, SceneEventsSendWaitAndQuitFollowTheGameClock) {
  testrun::TraceRun r = Run("send @Stand Fire 4\nwait 0.5\nsend @Stand GoTo second\nframes 1\ndump @Other\n"
                    "send @Other Nothing\nsend @Other Quit\nwait 2\ndump @Other\n");
  EXPECT_EQ(r.result.exitCode, 0);
  // The wait is 30 frames and the scene changes on the 31st: 31/60 is 0.517 to three places.
  EXPECT_EQ(r.Events("scene"), (std::vector<json>{{{"t", 0.0}, {"ev", "scene"}, {"name", "stand"}},
                                                   {{"t", 0.517}, {"ev", "scene"}, {"name", "second"}}}));
  EXPECT_EQ(r.Logs("info"), (std::vector<std::string>{"Stand fire 4", "Button fire 9"}));  // wiring went on
  EXPECT_EQ(r.Logs("error"), std::vector<std::string>{"No receiver for Nothing on Other"});
  EXPECT_EQ(r.Events("dump").size(), 1u);  // none after quitting
  EXPECT_EQ(r.Events("quit").size(), 1u);
  // Quit ends the script at once, so the wait and the second dump add nothing after it.
  EXPECT_EQ(r.result.trace.back()["ev"], "quit");
}

TEST_F(Runner, SettingsOverrideBuildSettingsAndPreferencesStartAsTold) {
  TempDir tmp;
  const std::string prefs = tmp.file("runner_prefs.json");
  std::ofstream(prefs) << R"({"unlocked": 1})";
  RunOptions withFile;
  withFile.script = "frames 1";
  withFile.sceneDir = kFixtures;
  withFile.prefsFile = prefs;
  // Calls the runner directly because Run has no way to name a preference file.
  ASSERT_EQ(RunHeadless(withFile).exitCode, 0);
  EXPECT_EQ(Prefs::Get().GetInt("unlocked"), 1);

  // A setting has to be known before a run may set it; an undeclared name would be reported and
  // left out.
  App::DeclareSetting("greeting", App::SettingKind::Text);
  App::DeclareSetting("fill", App::SettingKind::Number);
  App::DeclareSetting("ready", App::SettingKind::Bool);
  EXPECT_EQ(Run("frames 1", R"({"greeting": "hi", "fill": 0.5, "ready": true})").result.exitCode, 0);
  EXPECT_EQ(Prefs::Get().GetInt("unlocked"), 0);  // no file named: a fresh store
  EXPECT_EQ(Prefs::Get().path(), "");
  // Values come back as text, whatever their kind in the JSON.
  EXPECT_EQ(App::Setting("greeting"), "hi");
  EXPECT_EQ(App::Setting("fill"), "0.5");
  EXPECT_EQ(App::Setting("ready"), "true");
  // Faults in the form of the settings stop the run with status 2. In the nesting case the text
  // before the first bracket is 6 characters and the outer object is level 1, so the 64th bracket
  // is level 65 and stands at column 70. The last case shows a control character in a key escaped
  // in the message.
  const std::pair<std::string, std::string> bad[] = {
      {R"({"ready": [1]})", "settings: /ready: expected a string, number or bool, got [1]"},
      {R"({"fill": 1e400})", "settings: line 1, column 15: number overflow parsing '1e400'"},
      {"{\"a\": " + std::string(1000, '[') + std::string(1000, ']') + "}",
       "settings: line 1, column 70: nested deeper than 64 levels"},
      {R"({"a\u0007": {"b": "\u001b]0;"}})", R"(settings: /a\x07: expected a string, number or bool, got {"b": "\u001b]0;"})"},
  };
  for (const auto& [settings, error] : bad) {
    testrun::TraceRun r = Run("frames 1", settings);
    EXPECT_EQ(r.result.exitCode, 2);
    EXPECT_EQ(r.Logs("error"), std::vector<std::string>{error});
  }
}

// A typo in a settings file is named, with what was expected, and the run goes on without it.
TEST_F(Runner, ASettingThatDoesNotExistOrDoesNotFitIsNamedAndLeftOut) {
  // These are well-formed settings with a wrong name or a value of the wrong kind, so in contrast
  // to the broken ones above the run still succeeds. No value is bent to fit: 3 is not taken for
  // true.
  const std::pair<std::string, std::string> typos[] = {
      {R"({"AdsManager.userConsnet": "None"})",
       R"(settings: setting "AdsManager.userConsnet": no such setting: AdsManager has no field "userConsnet"; left out)"},
      {R"({"adNetwork.loadSeconds": "fast"})", R"(settings: setting "adNetwork.loadSeconds": expected a number, got "fast"; left out)"},
      {R"({"adNetwork.fill.banner": 3})", R"(settings: setting "adNetwork.fill.banner": expected true or false, got 3; left out)"},
      {R"({"adNetwrok.openFails": true})", R"(settings: setting "adNetwrok.openFails": no such setting; left out)"},
      {R"({"AdsManager.splashSceneSwitchTime": "soon"})",
       R"(settings: setting "AdsManager.splashSceneSwitchTime": expected an integer, got "soon"; left out)"},
  };
  for (const auto& [settings, error] : typos) {
    testrun::TraceRun r = Run("frames 1", settings);
    EXPECT_EQ(r.result.exitCode, 0) << settings;
    EXPECT_EQ(r.Logs("error"), std::vector<std::string>{error});
    // Each case holds a single setting, so the first key is the one under test.
    std::string key = nlohmann::json::parse(settings).begin().key();
    // The fallback comes back only if nothing was stored under the name, which proves that the
    // value was left out and not just complained about.
    EXPECT_EQ(App::Setting(key, "absent"), "absent") << key;
  }
  // Values of the right kind pass without a word, a number given as text included.
  testrun::TraceRun fine = Run("frames 1", R"({"adNetwork.loadSeconds": "2", "AdsManager.userConsent": "None",
                                             "AdsManager.consentDialogue": "null", "appIdentifier": "com.test"})");
  EXPECT_EQ(fine.Logs("error"), std::vector<std::string>{});
  // The text was accepted as a number and is kept as written.
  EXPECT_EQ(App::Setting("adNetwork.loadSeconds"), "2");
}

// A shot is the frame at the run's screen size: the default one, or a script's `screen`.
TEST_F(Runner, ShotWritesAPngOfTheScreenUnderTheScreenshotsFolder) {
  struct Case {
    std::string script;
    uint32_t width, height;
  } cases[] = {{"frames 2\nshot runner/stand.png", 540, 960},
               {"screen 390 844\nframes 2\nshot runner/stand.png", 390, 844}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunOptions o;
    o.script = c.script;
    o.sceneDir = kFixtures;
    // A new folder for each case, so the second cannot pass on the first one's picture. The runner
    // subfolder is not there, and the shot has to make it.
    TempDir tmp;
    o.screenshotsDir = tmp.str();
    ASSERT_EQ(RunHeadless(o).exitCode, 0);
    std::ifstream png(o.screenshotsDir + "/runner/stand.png", std::ios::binary);
    // These 24 bytes reach just past the height: an 8-byte signature, the chunk's length and type
    // at 4 bytes each, then width at 16 and height at 20. Zeroed, so an unreadable file fails the
    // checks instead of comparing leftover memory.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    // The first signature byte is not a letter; the name follows at 1 to 3.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
    // PNG stores numbers with the high byte first: 540 is 0, 0, 2, 28, that is 2 * 256 + 28. The
    // casts come before the shifts because a byte would otherwise be widened to a signed int,
    // which a shift by 24 can overflow.
    auto be32 = [&](int at) {
      return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    EXPECT_EQ(be32(16), c.width);  // the header chunk's width and height
    EXPECT_EQ(be32(20), c.height);
  }
}

// `shot FILE` writes only below the screenshots folder, never through ".." or a link, and replaces
// only a screenshot of ours.
TEST_F(Runner, ShotStaysInsideTheScreenshotsFolder) {
  // These paths are wrong by their text alone, and such a shot ends the script with status 2. The
  // ones further down look fine as text and are refused because of what is on the disk, which is
  // reported without ending the script.
  const BadScript refused[] = {
      {"shot /tmp/stand.png", "script:1: shot takes a relative path below the screenshots folder, got '/tmp/stand.png'"},
      {"shot ../stand.png", "script:1: shot may not leave the screenshots folder ('..' in '../stand.png')"},
      {"frames 1\nshot a/../../stand.png", "script:2: shot may not leave the screenshots folder ('..' in 'a/../../stand.png')"},
      {"shot notes.txt", "script:1: shot writes a .png file, got 'notes.txt'"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.script);
    testrun::TraceRun r = Run(c.script);
    EXPECT_EQ(r.result.exitCode, 2);
    EXPECT_EQ(r.Logs("error"), std::vector<std::string>{c.error});
  }

  TempDir shots, elsewhere;
  // Has the right ending but is not a picture, so the name alone must not be enough to allow
  // replacing it.
  std::ofstream(shots.file("notes.png")) << "the player's notes";
  // The path out/stand.png has no ".." in it, yet it would land in the other folder.
  std::filesystem::create_directory_symlink(elsewhere.path(), shots.path() / "out");
  RunOptions o;
  o.sceneDir = kFixtures;
  o.screenshotsDir = shots.str();
  // The second shot replaces the first without an error, because the file there is already one of
  // ours.
  o.script = "shot stand.png\nshot stand.png\nshot notes.png\nshot out/stand.png\n";
  testrun::TraceRun r(o);
  EXPECT_EQ(r.result.exitCode, 0);  // a refused shot is reported and the script goes on
  EXPECT_EQ(r.Logs("error"),
            (std::vector<std::string>{
                "script:3: shot would replace " + shots.file("notes.png") + ", which is not a screenshot of ours",
                "script:4: shot may not leave the screenshots folder (" + shots.file("out/stand.png") + ")"}));
  EXPECT_TRUE(IsOurScreenshot(shots.file("stand.png")));  // replaced: it was ours
  std::stringstream notes;
  notes << std::ifstream(shots.file("notes.png")).rdbuf();
  EXPECT_EQ(notes.str(), "the player's notes");
  // Shows that the refusal came before a file was created through the link.
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

// Control bytes in a script never reach an error line or the terminal as they are.
TEST_F(Runner, ControlBytesInEchoedInputAreEscaped) {
  // A control character rejects its line before the command is looked at, so the first case does
  // not complain about jump. Bytes from 0x80 up pass that check and are escaped where the message
  // quotes them.
  const BadScript cases[] = {
      {"jump\x1b[2J", "script:1: control character \\x1b in the line"},
      {"frames 1\ndump @Stand\x07", "script:2: control character \\x07 in the line"},
      {"dump @Nowhere\xff", "script:1: unknown target @Nowhere\\xff (no object or component type 'Nowhere\\xff')"},
      {"caf\xc3\xa9 1", "script:1: unknown command 'caf\\xc3\\xa9'"},
  };
  for (const auto& c : cases) {
    // Labels the case with the error, not the script, so the raw control bytes stay out of the
    // test's own output.
    SCOPED_TRACE(c.error);
    testrun::TraceRun r = Run(c.script);
    EXPECT_EQ(r.result.exitCode, 2);
    EXPECT_EQ(r.Logs("error"), std::vector<std::string>{c.error});
  }
}

#ifdef ICESTAND_BINARY
// system returns a wait status, so the exit code has to be taken out of it. The result is -1 when
// the command did not exit normally.
int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Runner, CommandLineWritesTheTraceFileAndRejectsBadFlags) {
  TempDir tmp;
  const std::string dir = tmp.str() + "/";
  // The assignment in front sets the scene folder for that one command. The line is shell text, so
  // the paths must not contain spaces.
  const std::string bin = std::string("ICESTAND_SCENE_DIR=") + kFixtures + "/cli " + ICESTAND_BINARY + " --headless";
  std::ofstream(dir + "cli.script") << "wait 0.25\ndump @Thing\n";
  std::ofstream(dir + "cli_bad.script") << "dump @Thing\ndump @Nope\n";

  ASSERT_EQ(Shell(bin + " --seed 7 --fps 60 --script " + dir + "cli.script --trace " + dir + "cli.trace"), 0);
  std::ifstream in(dir + "cli.trace");
  std::vector<json> lines;
  // Every line has to be a JSON value of its own; parse throws on a broken one, which fails the
  // test.
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  // One line for the scene's load and one for the dump: waiting writes nothing to the trace.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (json{{"t", 0.0}, {"ev", "scene"}, {"name", "plain"}}));
  EXPECT_EQ(lines[1]["t"], 0.25);
  EXPECT_EQ(lines[1]["path"], "Thing");
  EXPECT_EQ(lines[1]["tag"], "Jug");

  // The first command of this script works, and the failure of the second still decides the
  // status. The trace file can be reused since its lines have been read already.
  EXPECT_EQ(Shell(bin + " --script " + dir + "cli_bad.script --trace " + dir + "cli.trace 2>/dev/null"), 2);
  EXPECT_EQ(Shell(bin + " --fps fast 2>/dev/null"), 2);
  // The shell removes the redirection, so --script arrives as the last argument, with no value.
  EXPECT_EQ(Shell(bin + " --script 2>/dev/null"), 2);
  EXPECT_EQ(Shell(bin + " --wobble 2>/dev/null"), 2);
  // The window reads its settings file before it opens: a bad one stops it with status 2.
  std::ofstream(dir + "bad.settings") << "{\"AdsManager.accountName\": [1]}";
  // These two run without --headless. The settings are checked before the window opens, so no
  // display is needed to get the status.
  EXPECT_EQ(Shell(std::string(ICESTAND_BINARY) + " --settings " + dir + "missing.settings 2>/dev/null"), 2);
  EXPECT_EQ(Shell(std::string(ICESTAND_BINARY) + " --settings " + dir + "bad.settings 2>/dev/null"), 2);
}
#endif

}  // namespace
