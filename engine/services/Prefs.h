#pragma once
#include <map>
#include <string>

namespace engine {

// Persistent integers under string keys; an absent key reads as 0. Every write is atomic
// (temp file, fsync, rename). A corrupted file gives one error line, is kept aside, and the
// store starts empty.
class Prefs {
 public:
  static Prefs& Get();
  // Binds the store to a file (default: <data folder>/prefs.json) and reads it.
  void Open(const std::string& path);
  const std::string& path() const { return path_; }
  int GetInt(const std::string& key, int fallback = 0) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  void Clear();  // in memory and on disk

 private:
  void Write() const;
  std::string path_;
  std::map<std::string, int> values_;
};

}  // namespace engine
