/*
 * Records a live session either to a script file with a trace or to a bounded ring in memory, and
 * decides when the ring is saved. The log sink and the session saver only raise flags; Frame acts
 * on them after it has recorded the frame, so the saved script includes the frame that caused the
 * save. Both callbacks capture this object, so the destructor unhooks them.
 */
#include "engine/platform/recording/SessionRecorder.h"

#include <cstdio>
#include <ctime>

#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/platform/headless/TraceRecorder.h"
#include "engine/services/App.h"
#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

namespace engine {

namespace {
constexpr long kFramesBetweenErrorSaves = 30 * 60;  // a burst of errors saves once
}

// The size is taken here to match the one in the recording's header, so Frame notes only later
// changes.
SessionRecorder::SessionRecorder(uint64_t seed, const std::string& sceneDir)
    : recording_(seed, sceneDir), width_(Screen::width()), height_(Screen::height()) {
  recording_.KeepInMemory(kRingBytes);
  logSink_ = Log::AddSink([this](LogLevel level, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", World::Get().preciseTime());
    log_.push_back(stamp + std::string(level == LogLevel::Error ? "error: " : "info: ") + text);
    if (log_.size() > kLogLines) log_.pop_front();
    // A failing SaveRing logs an error itself; without the saving_ check that error would ask for
    // another save.
    if (level == LogLevel::Error && !saving_) errorPending_ = true;
  });
  App::SetSessionSaver([this] { saveAsked_ = true; });  // asked inside a frame: saved once it is recorded
}

SessionRecorder::~SessionRecorder() {
  App::SetSessionSaver(nullptr);
  Log::RemoveSink(logSink_);
  if (trace_) World::Get().onSceneLoaded = nullptr;
}

bool SessionRecorder::RecordTo(const std::string& file, std::function<void(const nlohmann::json&)> alsoTo) {
  std::string tracePath = BesideRecording(file, ".trace.jsonl");
  if (!recording_.ToFile(file)) {
    Log::Error("Cannot write the recording " + file);
    return false;
  }
  trace_ = std::make_unique<TraceRecorder>(tracePath, nullptr, std::move(alsoTo));
  if (!trace_->ok()) {
    Log::Error("Cannot write the recording's trace " + tracePath);
    return false;
  }
  // Set this before the first scene loads, or that scene's event is absent from the trace.
  World::Get().onSceneLoaded = [](const std::string& name) { Trace::Emit({{"ev", "scene"}, {"name", name}}); };
  toFile_ = true;
  return true;
}

void SessionRecorder::Frame(const std::string& command) {
  std::string before;
  if (Screen::width() != width_ || Screen::height() != height_) {
    width_ = Screen::width(), height_ = Screen::height();
    // The new size goes ahead of the command, so a replay resizes before it feeds this frame's
    // input.
    before = "screen " + std::to_string(width_) + " " + std::to_string(height_);
  }
  recording_.Frame(command, before);
  // After a save at frame 500, an error at frame 2299 saves nothing and one at 2300 does. Errors
  // inside the gap are dropped, not postponed, and a failed save starts the gap too.
  if (errorPending_ && !toFile_ && (savedAt_ < 0 || recording_.frames() - savedAt_ >= kFramesBetweenErrorSaves)) {
    savedAt_ = recording_.frames();
    SaveRing();
  }
  errorPending_ = false;
  if (saveAsked_) {
    saveAsked_ = false;
    SaveRing();
  }
}

std::string SessionRecorder::SaveRing() {
  if (toFile_) return "";
  saving_ = true;
  std::time_t now = std::time(nullptr);
  char name[64];
  std::strftime(name, sizeof name, "icestand-%Y%m%d-%H%M%S", std::gmtime(&now));
  // The frame count keeps apart two saves made within the same second on different frames.
  std::string base = App::DataFolder() + "/recordings/" + name + "-" + std::to_string(recording_.frames());
  std::string script = base + ".script", logPath = base + ".log", error;
  std::string logText;
  for (auto& line : log_) logText += line + "\n";
  bool ok = recording_.WriteTo(script);
  if (ok && !Files::WriteAtomically(logPath, logText, error)) {
    Log::Error("Cannot write the recording's log " + logPath + ": " + error);
    ok = false;
  }
  if (ok) Log::Info("Saved this session's input as " + script + " (its log beside it)");
  // This runs while saving_ is still set, so an error logged by the callback does not ask for
  // another save.
  if (ok && onSaved) onSaved();
  saving_ = false;
  return ok ? script : "";
}

}  // namespace engine
