#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/recording/Recording.h"

namespace engine {

class TraceRecorder;

// What the live game (window or page) keeps of its session: with a file named, the whole session
// as a recording with its trace beside it; otherwise the always-on ring, the input of the last
// minutes and the log in memory, written out as a recording with the log beside it after an error
// line or when asked. Nothing leaves the device: the files go to the data folder.
class SessionRecorder {
 public:
  // After the preferences are open and the screen has its size, before the first scene loads.
  SessionRecorder(uint64_t seed, const std::string& sceneDir);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Records to `file` (trace to "<file less extension>.trace.jsonl"); false after an error line.
  // `alsoTo` gets the trace events too.
  bool RecordTo(const std::string& file, std::function<void(const nlohmann::json&)> alsoTo = {});
  bool recordingToFile() const { return toFile_; }

  // After each frame, with the command LiveInput delivered for it.
  void Frame(const std::string& command);
  long frames() const { return recording_.frames(); }

  // Writes the ring (input and log) to the data folder's recordings/ folder; the path, or "" after
  // an error line. With a recording file, nothing is written (the file already holds it all).
  std::string SaveRing();
  std::function<void()> onSaved;  // after the ring was written (the page keeps its store)

  static constexpr size_t kRingBytes = 4u << 20;  // about an hour of steady dragging
  static constexpr size_t kLogLines = 4000;

 private:
  Recording recording_;
  std::unique_ptr<TraceRecorder> trace_;
  bool toFile_ = false;
  int logSink_ = -1;
  std::deque<std::string> log_;
  bool errorPending_ = false;
  bool saving_ = false;
  bool saveAsked_ = false;
  long savedAt_ = -1;  // the frame of the last save after an error
  int width_, height_;
};

}  // namespace engine
