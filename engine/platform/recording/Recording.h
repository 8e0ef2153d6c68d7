#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

namespace engine {

// A session written down as a runner script: a header with what the game started from (version,
// scene checksum, seed, the settings in force, the preference store, the screen), then each
// frame's input as the one command that replays it, with `frames N` over the frames between.
//   - To a file: each line is written as it comes, so a session cut short still replays up to there.
//   - In memory (the always-on ring): lines are kept up to a budget; past it the oldest input goes,
//     and the written copy says so (it no longer replays from the start).
class Recording {
 public:
  // Call after the game has opened its preferences and before the first frame.
  Recording(uint64_t seed, const std::string& sceneDir);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  bool ToFile(const std::string& path);  // false (and nothing written) when the file cannot be made
  void KeepInMemory(size_t budgetBytes);

  // After each frame with the command that fed it ("" for a frame with no input), and any line
  // that takes no frame (`screen W H`) before it.
  void Frame(const std::string& command, const std::string& before = "");
  long frames() const { return frames_; }

  // The script so far, ending with the frames since the last input.
  std::string Text() const;
  // Writes Text() to `path`; false after an error line.
  bool WriteTo(const std::string& path) const;
  size_t bytes() const { return bytes_; }

 private:
  void Add(const std::string& line);
  void FlushIdle();
  std::string header_;
  std::deque<std::string> lines_;
  size_t bytes_ = 0, budget_ = 0;
  bool dropped_ = false;
  long frames_ = 0, idle_ = 0;
  std::FILE* file_ = nullptr;
};

// Where a recording's companions go: "a/b.script" → "a/b" + suffix (".trace.jsonl", ".log").
std::string BesideRecording(const std::string& path, const std::string& suffix);

}  // namespace engine
