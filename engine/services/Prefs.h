#pragma once
#include <map>
#include <string>

namespace engine {

// Persistent integers under string keys; an absent key reads as 0. Every write is atomic
// (temp file, fsync, rename). The shared store starts in memory only: the game binds it to the
// player's file with Open (a headless run binds it to its --prefs file or to none).
//   - A file whose content is damaged gives one error line, is kept aside, and the store starts
//     empty; a key whose value lies outside the int range is reported and ignored.
//   - A file that cannot be read (permissions, a folder in its place, an I/O error) is left
//     exactly where it is: the store runs in memory and never writes over it.
class Prefs {
 public:
  static Prefs& Get();
  // Binds the store to a file and reads it; an empty path: in memory only.
  void Open(const std::string& path);
  const std::string& path() const { return path_; }
  // True while writes reach the file (false in memory only, or after the file could not be read).
  bool persistent() const { return !path_.empty() && !detached_; }
  int GetInt(const std::string& key, int fallback = 0) const;
  bool HasKey(const std::string& key) const;
  // Each change holds in memory; these tell whether it is stored (a store in memory only always is).
  bool SetInt(const std::string& key, int value);
  bool DeleteKey(const std::string& key);
  bool Clear();  // in memory and on disk
  // Every key and its value (a recording's start).
  const std::map<std::string, int>& values() const { return values_; }
  // Sets a value in memory only, with no trace event and no write (a replay's starting store).
  void Preset(const std::string& key, int value) { values_[key] = value; }

 private:
  bool Write() const;
  std::string KeepAside() const;
  std::string path_;
  bool detached_ = false;  // bound to a file it must not write over
  std::map<std::string, int> values_;
};

}  // namespace engine
