#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Log.h"
#include "engine/services/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    dir = fs::temp_directory_path() / ("icestand-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    file = (dir / "prefs.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }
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
