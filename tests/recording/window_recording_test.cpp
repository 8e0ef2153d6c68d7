// A session recorded in the window under a virtual display, the bot's touches going through SDL's
// event queue as a player's finger would, then replayed by the headless runner: the same events
// at the same times, in full and from a copy cut off in the middle of a drag.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<json> ReadTrace(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<json> ReplayTrace(const fs::path& script, const fs::path& trace) {
  std::string run = std::string(ICESTAND_BINARY) + " --headless --script " + Quote(script) + " --trace " + Quote(trace) +
                    " 2>/dev/null";
  EXPECT_EQ(Shell(run), 0) << run;
  return ReadTrace(trace);
}

TEST(WindowRecording, ReplaysHeadlessToTheSameEventsInFullAndCutMidDrag) {
  if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "no xvfb-run";
  TempDir dir;
  fs::create_directories(dir.path() / "data");
  std::ofstream(dir.path() / "data" / "prefs.json") << R"({"unlockFace3": 1})";
  fs::path script = dir.path() / "session.script";
  // The window loads the desktop's D-Bus library through SDL; the leak checker (sanitizer build)
  // ignores what that library keeps.
  std::string window = "env ICESTAND_DATA_DIR=" + Quote(dir.path() / "data") + " LSAN_OPTIONS=suppressions=" +
                       Quote(fs::path(ICESTAND_TEST_DIR) / "support" / "lsan.supp") + " xvfb-run -a -s '-screen 0 600x1000x24' " +
                       ICESTAND_BINARY + " --autoplay --seed 5 --max-seconds 30 --record " + Quote(script) +
                       " >/dev/null 2>&1";
  ASSERT_EQ(Shell(window), 0) << window;
  std::string text = ReadText(script);
  EXPECT_NE(text.find("\nseed 5\n"), std::string::npos);
  EXPECT_NE(text.find("\npref unlockFace3 1\n"), std::string::npos);  // the player's store as it started
  std::vector<json> recorded = ReadTrace(dir.path() / "session.trace.jsonl");
  ASSERT_GT(recorded.size(), 20u);

  // In full: event for event.
  std::vector<json> replayed = ReplayTrace(script, dir.path() / "replay.jsonl");
  ASSERT_EQ(replayed.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(replayed[i], recorded[i]) << "event " << i;

  // Cut three moves into the first drag, the last line half written: the replay says so in a log
  // line, then gives the session's events up to there.
  size_t press = text.find("\npress ");
  ASSERT_NE(press, std::string::npos);
  size_t cut = press + 1;
  for (int moves = 0; moves < 3; ++moves) {
    cut = text.find('\n', cut) + 1;
    ASSERT_EQ(text.compare(cut, 5, "move "), 0) << "the first press is not a drag";
  }
  fs::path cutScript = dir.path() / "cut.script";
  std::ofstream(cutScript) << text.substr(0, cut) << "mov";
  std::vector<json> cutTrace = ReplayTrace(cutScript, dir.path() / "cut.jsonl");
  ASSERT_FALSE(cutTrace.empty());
  EXPECT_NE(cutTrace[0].value("text", "").find("the recording ends part-way through this line"), std::string::npos);
  cutTrace.erase(cutTrace.begin());
  ASSERT_GT(cutTrace.size(), 1u);
  ASSERT_LT(cutTrace.size(), recorded.size());
  for (size_t i = 0; i < cutTrace.size(); ++i) ASSERT_EQ(cutTrace[i], recorded[i]) << "event " << i;
}

}  // namespace
