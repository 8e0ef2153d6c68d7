// The icestand binary's command line: its flags, their errors, and what a run may touch.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

#ifdef ICESTAND_BINARY
namespace {

namespace fs = std::filesystem;
// ICESTAND_TEST_DIR must be a string literal macro, because it is joined to the text after it at
// compile time.
const std::string kFixtures = ICESTAND_TEST_DIR "/runner/fixtures";

// The status stays -1 when the shell could not be started or the program was ended by a signal, so
// a crash cannot be taken for an exit code a test expects.
struct Outcome {
  int status = -1;
  std::string out;  // stdout and stderr together
};

// Both arguments become shell text: env stands in front as variable assignments, and args is split
// and expanded by the shell. A case can thus use quotes or $(...), and a path with spaces would
// need quoting.
Outcome Icestand(const std::string& args, const std::string& env = "") {
  std::string command = env + " " + ICESTAND_BINARY + " " + args + " 2>&1";
  Outcome r;
  // The pipe carries stdout alone, so the 2>&1 in the command is what brings error lines into out.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
  // pclose waits for the program and returns a wait status, not the exit code, hence the macros.
  // It comes after the read loop so that the program can finish its output first.
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A file that cannot be opened reads as an empty string, so a file that was moved away fails a
// comparison with its old text.
std::string Read(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

TEST(CommandLine, HelpListsEveryFlagAndExitsZero) {
  Outcome help = Icestand("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--headless", "--seed N", "--fps N", "--script FILE", "--trace FILE", "--settings FILE",
                           "--prefs FILE", "--screenshots DIR", "--max-seconds S", "--autoplay", "--orders N",
                           "--outcome win|lose|random", "--machine 0|1|2|random", "--help"}) {
    // The line break and indent before the flag, and the space after it, demand an entry of its
    // own; a mention inside another flag's help does not count.
    size_t at = help.out.find("\n  " + std::string(flag) + " ");
    ASSERT_NE(at, std::string::npos) << flag << " missing from:\n" << help.out;
    // The search starts one past the match, which itself begins with a line break; from the match
    // itself the length would come out as 0.
    size_t end = help.out.find('\n', at + 1);
    EXPECT_GT(end - at, 40u) << flag << " has no help";  // the flag, then a line saying what it does
  }
  // --help wins over a mode flag given before it.
  EXPECT_EQ(Icestand("--headless --help").status, 0);
}

// A bad flag gets one line naming it, its value shown escaped, and status 2.
TEST(CommandLine, BadFlagsNameThemselves) {
  // The second text is the whole expected output, compared exactly, so an extra line fails the
  // case too. In the case with printf the shell produces a real escape byte, which must come back
  // as the four characters \x1b.
  const std::pair<std::string, std::string> cases[] = {
      {"--headless --orders abc", "icestand: --orders: expected a whole number >= 1, got 'abc'\n"},
      {"--headless --orders 0", "icestand: --orders: expected a whole number >= 1, got '0'\n"},
      {"--headless --fps 0", "icestand: --fps: expected a whole number from 1 to 1000, got '0'\n"},
      {"--headless --seed -3", "icestand: --seed: expected a whole number, got '-3'\n"},
      {"--headless --max-seconds soon", "icestand: --max-seconds: expected a number of seconds from 0 to 1000000, got 'soon'\n"},
      {"--headless --max-seconds inf", "icestand: --max-seconds: expected a number of seconds from 0 to 1000000, got 'inf'\n"},
      {"--headless --max-seconds 1e308", "icestand: --max-seconds: expected a number of seconds from 0 to 1000000, got '1e308'\n"},
      {"--headless --outcome maybe", "icestand: --outcome: expected win, lose or random, got 'maybe'\n"},
      {"--headless --machine 7", "icestand: --machine: expected 0, 1, 2 or random, got '7'\n"},
      {"--headless --script", "icestand: --script needs FILE\n"},
      {"--headless --wobble", "icestand: unknown flag '--wobble' (icestand --help lists them)\n"},
      {"--headless --outcome \"$(printf 'w\\033[2Jin')\"", "icestand: --outcome: expected win, lose or random, got 'w\\x1b[2Jin'\n"},
      {"--orders 3", "icestand: --orders works only with --headless or --autoplay\n"},
      {"--headless --script /", "icestand: cannot read script / (not a regular file)\n"},
  };
  for (const auto& [args, line] : cases) {
    SCOPED_TRACE(args);
    Outcome r = Icestand(args, "ICESTAND_SCENE_DIR=" + kFixtures + "/cli");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, line);
  }
}

// A trace that stops being written (a full disk) fails the run with a line, not an empty success.
TEST(CommandLine, ATraceThatCannotBeWrittenFailsTheRun) {
  // /dev/full opens normally and then refuses writes as a full disk does, so the failure comes
  // from the writing and not from the opening.
  Outcome full = Icestand("--headless --max-seconds 1 --trace /dev/full", "ICESTAND_SCENE_DIR=" + kFixtures + "/cli");
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.out.find("Cannot write trace file /dev/full: the trace is incomplete"), std::string::npos) << full.out;
}

TEST(CommandLine, AutoplayMakesItsScreenshotsFolderOrFails) {
  TempDir tmp;
  // Two levels are missing here, so the run has to create the parent folder as well.
  const fs::path shots = tmp.path() / "new" / "deeper";
  Outcome made = Icestand("--headless --autoplay --orders 1 --seed 2 --screenshots " + shots.string());
  EXPECT_EQ(made.status, 0) << made.out;
  EXPECT_TRUE(fs::exists(shots / "02-menu.png")) << made.out;

  // The temporary stream closes at the end of this statement, so the file exists before the run. A
  // plain file as parent blocks the folder even for a user whom permissions would not stop.
  std::ofstream(tmp.file("plain")) << "a file, not a folder";
  Outcome blocked = Icestand("--headless --autoplay --orders 1 --screenshots " + tmp.file("plain/shots"));
  EXPECT_EQ(blocked.status, 2);
  // rfind from position 0 is a "starts with" test. The reason in the parentheses is left open.
  EXPECT_EQ(blocked.out.rfind("icestand: --screenshots: cannot write in '" + tmp.file("plain/shots") + "' (", 0), 0u)
      << blocked.out;
}

// The player's own preference file (here in ICESTAND_DATA_DIR) is never read, moved or written by
// a headless run, with or without --prefs.
TEST(CommandLine, HeadlessRunsNeverTouchThePlayersPreferences) {
  TempDir tmp;
  // JSON without its closing brace: a run that read it would meet an error, where a valid file
  // could be read without leaving a sign.
  const std::string damaged = "{\"unlocked\": 1";
  std::ofstream(tmp.file("prefs.json")) << damaged;
  std::ofstream(tmp.file("run.script")) << "frames 2\n";
  const std::string env = "ICESTAND_DATA_DIR=" + tmp.str() + " ICESTAND_SCENE_DIR=" + kFixtures + "/cli";
  // The first run names no preference file, the second names one that does not exist yet, and the
  // third plays without the fixture scenes.
  EXPECT_EQ(Icestand("--headless --script " + tmp.file("run.script"), env).status, 0);
  EXPECT_EQ(Icestand("--headless --script " + tmp.file("run.script") + " --prefs " + tmp.file("mine.json"), env).status, 0);
  EXPECT_EQ(Icestand("--headless --autoplay --orders 1", "ICESTAND_DATA_DIR=" + tmp.str()).status, 0);
  // The bytes must be the same, which rules out a repaired or rewritten file; the loop after it
  // looks for a copy set aside under a .corrupt name.
  EXPECT_EQ(Read(tmp.file("prefs.json")), damaged);
  for (auto& e : fs::directory_iterator(tmp.path()))
    EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
}

}  // namespace
#endif
