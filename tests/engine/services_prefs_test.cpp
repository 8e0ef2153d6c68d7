#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/Log.h"
#include "engine/services/Prefs.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    dir = tmp.path() / "data";  // made by the store's first write
    file = (dir / "prefs.json").string();
  }
  TempDir tmp;
  fs::path dir;
  std::string file;
};

TEST_F(PrefsTest, ValuesPersistAndAbsentReadsZero) {
  Prefs p;
  p.Open(file);
  EXPECT_EQ(p.GetInt("unlock"), 0);
  p.SetInt("unlock", 1);
  p.SetInt("other", -4);
  Prefs again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("unlock"), 1);
  EXPECT_EQ(again.GetInt("other"), -4);
  EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideWithOneErrorLine) {
  fs::create_directories(dir);
  for (const char* bad : {"{\"a\": 1", "[1,2]", "{\"a\": \"x\"}", "\x01\x02garbage"}) {
    { std::ofstream(file) << bad; }
    LogCapture log;
    Prefs p;
    p.Open(file);
    EXPECT_EQ(p.GetInt("a"), 0) << bad;
    ASSERT_EQ(log.errors().size(), 1u) << bad;
    EXPECT_NE(log.errors()[0].find(file), std::string::npos);
    p.SetInt("a", 2);  // the store works on
    Prefs again;
    again.Open(file);
    EXPECT_EQ(again.GetInt("a"), 2);
  }
  int aside = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().string().find(".corrupt-") != std::string::npos) ++aside;
  EXPECT_EQ(aside, 4);  // every bad file is still there to look at
}

TEST_F(PrefsTest, LeftoverTempFileFromACrashDoesNotLoseValues) {
  Prefs p;
  p.Open(file);
  p.SetInt("k", 5);
  { std::ofstream(file + ".tmp") << "{\"k\": 9"; }  // killed mid-write
  Prefs again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("k"), 5);
}

// A writer killed at random moments never loses a value it had finished writing.
TEST_F(PrefsTest, WriterKilledMidWriteNeverLosesAnAcknowledgedValue) {
  fs::create_directories(dir);
  for (int round = 0; round < 20; ++round) {
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(acks[0]);
      Prefs p;
      p.Open(file);
      for (int i = p.GetInt("n") + 1;; ++i) {
        p.SetInt("n", i);
        if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(0);
      }
    }
    ::close(acks[1]);
    int last = -1, value = 0;
    for (int reads = 0; reads < 5 + round * 3 && ::read(acks[0], &value, sizeof value) == sizeof value; ++reads) last = value;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    while (::read(acks[0], &value, sizeof value) == sizeof value) last = value;
    ::close(acks[0]);
    LogCapture log;
    Prefs p;
    p.Open(file);
    EXPECT_TRUE(log.errors().empty()) << "round " << round;
    EXPECT_GE(p.GetInt("n"), last) << "round " << round;
  }
}
