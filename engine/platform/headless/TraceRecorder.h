#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Receives the engine's trace events while alive: appends them to `collect` (if given) and
// writes them as JSON lines to `file` (if named) as they happen.
class TraceRecorder {
 public:
  TraceRecorder(const std::string& file, std::vector<nlohmann::json>* collect);
  ~TraceRecorder();
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;
  bool ok() const { return ok_; }  // false when the file cannot be opened, or a write to it failed

 private:
  std::ofstream out_;
  std::vector<nlohmann::json>* collect_;
  bool ok_ = true;
};

}  // namespace engine
