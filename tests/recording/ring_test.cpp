// The always-on ring: the session's input kept in memory and written out, with the log beside it,
// after an error line (once for a burst) or when asked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/platform/recording/Recording.h"
#include "engine/platform/recording/SessionRecorder.h"
#include "engine/services/Log.h"
#include "engine/services/Prefs.h"
#include "support/TempDir.h"
#include "support/TraceRun.h"

namespace {

namespace fs = std::filesystem;

// The error code makes a missing recordings folder give an empty list instead of an exception.
// Directory order is unspecified, so index the result only when one file is expected.
std::vector<fs::path> Saved(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir / "recordings", ec))
    if (e.path().extension() == extension) out.push_back(e.path());
  return out;
}

// A file that can't be opened reads as empty text.
std::string ReadText(const fs::path& file) {
  std::stringstream s;
  s << std::ifstream(file).rdbuf();
  return s.str();
}

class Ring : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable belongs to the whole process, so TearDown removes it; dir_ outlives both calls.
    setenv("ICESTAND_DATA_DIR", dir_.path().c_str(), 1);
    engine::World::Get().Reset();
    engine::Prefs::Get().Open("");
    // A known stored value, which the saved script must repeat as "pref sound 0".
    engine::Prefs::Get().Preset("sound", 0);
  }
  void TearDown() override { unsetenv("ICESTAND_DATA_DIR"); }
  TempDir dir_;
};

TEST_F(Ring, AnErrorLineWritesTheSessionSoFarAsARecordingThatReplays) {
  engine::SessionRecorder ring(7, engine::DefaultSceneDir());
  // Frames without input are folded together: these ninety become the single line "frames 90".
  for (int i = 0; i < 90; ++i) ring.Frame("");
  ring.Frame("press 0,-1");
  ring.Frame("release");
  engine::Log::Error("the pour went wrong");
  // This frame comes after the error yet belongs to the copy, as the "frames 1" after "release"
  // shows.
  ring.Frame("");
  engine::Log::Error("and again");  // the same burst: no second copy
  ring.Frame("");

  // Asserted, not just expected, because the reads below take element 0.
  ASSERT_EQ(Saved(dir_.path(), ".script").size(), 1u);
  ASSERT_EQ(Saved(dir_.path(), ".log").size(), 1u);
  std::string script = ReadText(Saved(dir_.path(), ".script")[0]);
  EXPECT_NE(script.find("\nseed 7\npref sound 0\nscreen 540 960\nframes 90\npress 0,-1\nrelease\nframes 1\n"), std::string::npos)
      << script;
  EXPECT_NE(ReadText(Saved(dir_.path(), ".log")[0]).find("error: the pour went wrong"), std::string::npos);

  // Only the script is passed on: the seed and the pref must come from its own start lines. The
  // error was logged by the test and not caused by the input, so the replay must have none.
  engine::RunOptions replay;
  replay.script = script;
  testrun::TraceRun run(replay);
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_TRUE(run.Errors().empty());
}

TEST_F(Ring, PastItsBudgetTheOldestInputGoesAndTheCopySaysSo) {
  engine::Recording ring(1, engine::DefaultSceneDir());
  ring.KeepInMemory(64);
  // The forty lines come to 390 characters with their line ends, against a budget of 64. Each has
  // its own x, so the checks can tell the oldest from the newest.
  for (int i = 0; i < 40; ++i) ring.Frame("move " + std::to_string(i) + ",0");
  std::string text = ring.Text();
  EXPECT_NE(text.find("# the oldest input did not fit in memory"), std::string::npos);
  EXPECT_EQ(text.find("move 0,0\n"), std::string::npos);
  EXPECT_NE(text.find("move 39,0\n"), std::string::npos);
  EXPECT_NE(text.find("\nseed 1\n"), std::string::npos);  // the header stays
}

}  // namespace
