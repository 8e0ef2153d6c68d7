#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder of this test's own, removed with everything in it when the test ends, so tests
// that write files can run side by side under `ctest -j` (each test is its own process there, and
// a process may make several folders).
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> made{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "icestand";
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised names
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::error_code ec;
    do path_ = base / ("icestand-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    while (!std::filesystem::create_directory(path_, ec) && !ec);
    if (ec) ADD_FAILURE() << "cannot make " << path_ << ": " << ec.message();
  }
  ~TempDir() {
    if (const char* keep = std::getenv("ICESTAND_KEEP_TEST_FILES"); keep && *keep == '1') {
      std::printf("test files kept in %s\n", path_.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // A path inside the folder (nothing is created).
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};
