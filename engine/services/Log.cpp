/*
 * Each line goes through one function that prints it to stderr if echo is on, hands it to the
 * sinks in id order, and emits a trace event when tracing is enabled. The sinks, the id counter
 * and the echo switch share one static with no lock around it. LogCapture is itself a sink for as
 * long as it lives.
 */
#include "engine/services/Log.h"

#include <cstdio>
#include <map>

#include "engine/services/Trace.h"

namespace engine {

namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  int next = 1;
  bool echo = true;
};
LogState& L() {
  static LogState s;
  return s;
}

void Write(LogLevel level, const std::string& text, const std::string& note = "") {
  if (L().echo)
    std::fprintf(stderr, "%s%s%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str(), note.empty() ? "" : " -- ",
                 note.c_str());
  // A sink added or removed during the pass therefore takes effect from the next line on.
  auto sinks = L().sinks;  // a sink may remove itself
  for (auto& [id, sink] : sinks) sink(level, text);
  if (Trace::enabled())
    Trace::Emit({{"ev", "log"}, {"level", level == LogLevel::Error ? "error" : "info"}, {"text", text}});
}
}  // namespace

namespace Log {
void Info(const std::string& text) { Write(LogLevel::Info, text); }
void Info(const std::string& text, const std::string& note) { Write(LogLevel::Info, text, note); }
void Error(const std::string& text) { Write(LogLevel::Error, text); }
int AddSink(Sink sink) {
  // Ids count up and are not handed out again, so removing a stale id cannot hit a newer sink.
  int id = L().next++;
  L().sinks[id] = std::move(sink);
  return id;
}
void RemoveSink(int id) { L().sinks.erase(id); }
void SetEchoToStderr(bool echo) { L().echo = echo; }
}  // namespace Log

LogCapture::LogCapture() {
  // The sink keeps this object's address, so a capture must stay where it was built until its
  // destructor removes the sink.
  id_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::errors() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}
std::vector<std::string> LogCapture::infos() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Info) out.push_back(l.text);
  return out;
}
bool LogCapture::Contains(const std::string& text) const {
  for (auto& l : lines_)
    if (l.text == text) return true;
  return false;
}

}  // namespace engine
