#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/services/Files.h"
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

size_t AsideCount(const fs::path& dir) {
  size_t n = 0;
  for (auto& e : fs::directory_iterator(dir)) n += e.path().string().find(".corrupt-") != std::string::npos;
  return n;
}

// A file that cannot be read is not damaged: it stays exactly as it is and the store runs in memory.
TEST_F(PrefsTest, UnreadableFileIsLeftInPlaceAndNeverWrittenOver) {
  for (const char* kind : {"folder", "fifo"}) {
    SCOPED_TRACE(kind);
    fs::create_directories(dir);
    if (std::string(kind) == "folder") fs::create_directories(dir / "prefs.json" / "inside");
    else ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    LogCapture log;
    Prefs p;
    p.Open(file);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Preference file " + file +
                                   " cannot be read (not a regular file); left as it is, preferences kept in memory "
                                   "for this run");
    EXPECT_FALSE(p.persistent());
    EXPECT_FALSE(p.SetInt("a", 3));  // not stored...
    EXPECT_EQ(p.GetInt("a"), 3);     // ...but the run goes on with it
    EXPECT_FALSE(p.Clear());
    EXPECT_EQ(fs::is_directory(file), std::string(kind) == "folder");
    EXPECT_EQ(fs::is_fifo(file), std::string(kind) == "fifo");
    EXPECT_EQ(AsideCount(dir), 0u);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    fs::remove_all(dir);
  }
}

// When the damaged file cannot be moved aside, the line says so and the file stays untouched.
TEST_F(PrefsTest, DamagedFileThatCannotBeMovedAsideStaysAndIsNotWrittenOver) {
  fs::create_directories(dir);
  const std::string longName = (dir / (std::string(240, 'p') + ".json")).string();  // no room for ".corrupt-<time>"
  std::ofstream(longName) << "{\"a\": 1";
  LogCapture log;
  Prefs p;
  p.Open(longName);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("could not keep it aside"), std::string::npos) << log.errors()[0];
  EXPECT_EQ(log.errors()[0].find("kept as"), std::string::npos) << log.errors()[0];
  EXPECT_FALSE(p.SetInt("a", 2));
  std::stringstream text;
  text << std::ifstream(longName).rdbuf();
  EXPECT_EQ(text.str(), "{\"a\": 1");
}

// A value outside the int range is never wrapped: that key is reported and ignored, the rest read.
TEST_F(PrefsTest, ValueOutsideTheIntRangeIsDamageForThatKeyOnly) {
  fs::create_directories(dir);
  const std::string content =
      R"({"a": 1, "big": 4294967296, "low": -2147483649, "vast": 99999999999999999999, "max": 2147483647})";
  std::ofstream(file) << content;
  LogCapture log;
  Prefs p;
  p.Open(file);
  EXPECT_EQ(p.GetInt("a"), 1);
  EXPECT_EQ(p.GetInt("max"), 2147483647);
  for (const char* bad : {"big", "low", "vast"}) EXPECT_FALSE(p.HasKey(bad)) << bad;
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(log.errors()[0].rfind("Preference file " + file + ": values outside the int range ignored for big, low, vast; "
                                  "a copy is kept as " + file + ".corrupt-", 0), 0u) << log.errors()[0];
  EXPECT_EQ(AsideCount(dir), 1u);
  EXPECT_TRUE(p.persistent());
  EXPECT_TRUE(p.SetInt("b", 2));
}

// The caller learns whether a value is stored, not only the log.
TEST_F(PrefsTest, FailedWriteIsReportedToTheCaller) {
  Prefs memory;
  memory.Open("");
  EXPECT_TRUE(memory.SetInt("a", 1));  // a store in memory only keeps what it is given

  Prefs p;
  p.Open(file);
  EXPECT_TRUE(p.SetInt("a", 1));
  fs::create_directories(file + ".tmp/blocked");  // the temp file cannot be made
  LogCapture log;
  EXPECT_FALSE(p.SetInt("a", 2));
  EXPECT_FALSE(p.DeleteKey("a"));
  EXPECT_FALSE(p.Clear());
  EXPECT_EQ(log.errors().size(), 3u);
  Prefs again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("a"), 1);  // the last stored value
}

// A data folder that cannot be made is reported with the system's reason for it, not as a
// missing temp file.
TEST(FilesTest, AFolderThatCannotBeMadeIsReportedWithItsOwnReason) {
  TempDir tmp;
  std::string parent = tmp.file("read-only");
  fs::create_directories(parent);
  fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() == 0) parent = "/sys/icestand-test";  // root writes anywhere it has permissions for
  std::error_code ec;
  if (fs::create_directories(parent + "/probe", ec)) GTEST_SKIP() << "nowhere here refuses a folder";
  std::string error;
  EXPECT_FALSE(Files::WriteAtomically(parent + "/data/prefs.json", "{}", error));
  EXPECT_EQ(error.rfind("cannot make the folder " + parent + "/data: ", 0), 0u) << error;
  EXPECT_EQ(error.find("No such file"), std::string::npos) << error;
}
