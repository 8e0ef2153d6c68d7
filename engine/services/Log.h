#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

// Information and error lines: to stderr and to every sink (tests, the runner's trace).
namespace Log {
void Info(const std::string& text);
// The same line, with `note` after it on stderr only: for fixed texts that say little on their own.
void Info(const std::string& text, const std::string& note);
void Error(const std::string& text);
using Sink = std::function<void(LogLevel, const std::string&)>;
int AddSink(Sink sink);
void RemoveSink(int id);
void SetEchoToStderr(bool echo);
}  // namespace Log

// Collects log lines while alive (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  struct Line { LogLevel level; std::string text; };
  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> errors() const;
  std::vector<std::string> infos() const;
  bool Contains(const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace engine
