// A recording replayed by the runner: its start commands, a recording made with other scenes or
// another version, and a recording cut off part-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>


#include "engine/core/SceneFile.h"
#include "engine/platform/headless/RecordedWith.h"
#include "engine/platform/recording/Recording.h"
#include "support/TempDir.h"
#include "support/TraceRun.h"

namespace {

namespace fs = std::filesystem;

testrun::TraceRun Replay(const std::string& script, const std::string& sceneDir = "", uint64_t seed = 1,
                         const std::string& settings = "") {
  engine::RunOptions o;
  o.script = script;
  o.scriptName = "session.script";
  o.sceneDir = sceneDir;
  o.seed = seed;
  o.settingsJson = settings;
  return testrun::TraceRun(o);
}

std::string Header(const std::string& sceneDir = engine::DefaultSceneDir()) {
  return "recorded " + engine::GameVersion() + " " + engine::SceneChecksum(sceneDir) + "\n";
}

// The menu's taps and the consent slider depend on the seed and the settings: a recording's own
// start commands must give the run that the same options give.
TEST(RecordingStart, SeedAndSettingsActAsTheRunnersOptions) {
  const std::string input = "frames 200\ntap 0,-1\nframes 120\n";
  auto fromOptions = Replay(input, "", 9, R"({"AdsManager.userConsent": "None"})");
  auto fromStart = Replay(Header() + "seed 9\nsetting AdsManager.userConsent None\n" + input, "", 1, "{}");
  ASSERT_EQ(fromStart.result.exitCode, 0);
  ASSERT_FALSE(fromOptions.Events("ad").empty());  // the setting shows: ads start at once
  EXPECT_EQ(fromStart.result.trace, fromOptions.result.trace);
}

struct BadStart {
  const char* script;
  const char* error;
};
class RecordingStartRefused : public ::testing::TestWithParam<BadStart> {};

TEST_P(RecordingStartRefused, InOneLineNamingIt) {
  auto run = Replay(GetParam().script);
  EXPECT_EQ(run.result.exitCode, 2);
  ASSERT_EQ(run.Errors().size(), 1u);
  EXPECT_EQ(run.Errors()[0], GetParam().error);
  EXPECT_TRUE(run.Scenes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingStartRefused,
    ::testing::Values(
        BadStart{"frames 1\nseed 3\n", "session.script:2: seed belongs at the start, before the first input command"},
        BadStart{"seed -3\n", "session.script:1: expected a whole number, got '-3'"},
        BadStart{"pref sound loud\n", "session.script:1: expected an integer, got 'loud'"},
        BadStart{"pref sound 99999999999\n", "session.script:1: expected an integer, got '99999999999'"},
        BadStart{"screen 0 960\n", "session.script:1: expected a number of pixels from 1 to 16384, got '0'"},
        BadStart{"setting onlyKey\n", "session.script:1: usage: setting KEY VALUE"}));

// Another version or other scenes: one line, and nothing replayed.
TEST(RecordingAgainst, ChangedScenesOrAnotherVersionIsRefusedInOneLine) {
  TempDir dir;
  fs::path scenes = dir.path() / "scenes";
  fs::copy(engine::DefaultSceneDir(), scenes, fs::copy_options::recursive);
  const std::string header = Header();
  ASSERT_EQ(Replay(header + "frames 5\n", scenes.string()).result.exitCode, 0);  // an exact copy replays

  std::ofstream(scenes / "prefabs" / "lockBadge.json", std::ios::app) << "\n// changed\n";
  auto changed = Replay(header + "frames 5\n", scenes.string());
  auto older = Replay("recorded 0.0.1 " + header.substr(header.rfind(' ') + 1) + "frames 5\n");
  for (auto* run : {&changed, &older}) {
    EXPECT_EQ(run->result.exitCode, 2);
    ASSERT_EQ(run->Errors().size(), 1u);
    EXPECT_NE(run->Errors()[0].find("session.script:1: recorded with version "), std::string::npos) << run->Errors()[0];
    EXPECT_NE(run->Errors()[0].find("; not replayed"), std::string::npos);
    EXPECT_TRUE(run->Scenes().empty());
  }
}

// Stored recordings name their scenes by this value: it must not drift (FNV-1a over each file's
// relative name and contents, sorted by name, each followed by a NUL).
TEST(RecordingAgainst, TheScenesChecksumKeepsItsValue) {
  TempDir dir;
  fs::create_directories(dir.path() / "prefabs");
  std::ofstream(dir.path() / "a.json") << "{\"x\": 1}\n";
  std::ofstream(dir.path() / "prefabs" / "b.json") << "[]";
  EXPECT_EQ(engine::SceneChecksum(dir.path().string()), "13d4f368404013ef");
}

struct Cut {
  const char* name;
  const char* tail;  // the end of the file after a good start
  bool recording;
  int exitCode;
};
class RecordingCut : public ::testing::TestWithParam<Cut> {};

TEST_P(RecordingCut, ReplaysUpToALastLineCutPartWay) {
  const Cut& c = GetParam();
  std::string script = (c.recording ? Header() : "") + "frames 30\npress 0,-1\nmove 0.5,-1\n" + c.tail;
  auto run = Replay(script);
  EXPECT_EQ(run.result.exitCode, c.exitCode);
  if (c.exitCode == 0) {
    EXPECT_TRUE(run.Errors().empty());
    EXPECT_FALSE(run.Scenes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingCut,
    ::testing::Values(Cut{"RecordingEndsMidWord", "mo", true, 0},
                      Cut{"RecordingEndsMidTarget", "move 0.6,", true, 0},
                      Cut{"RecordingEndsMidDrag", "move 0.7,-1\n", true, 0},
                      Cut{"BadLineInsideARecordingIsAnError", "mo\nframes 1\n", true, 2},
                      Cut{"OrdinaryScriptEndingMidWordIsAnError", "mo", false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
