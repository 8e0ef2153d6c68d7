#pragma once
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// Receives the engine's trace events while alive: appends them to `collect` (if given) and
// writes them as JSON lines to `file` (if named) as they happen.
class TraceRecorder {
 public:
  // `also` gets every event too (a page's console).
  TraceRecorder(const std::string& file, std::vector<nlohmann::json>* collect,
                std::function<void(const nlohmann::json&)> also = {});
  ~TraceRecorder();
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;
  bool ok() const { return ok_; }  // false when the file cannot be opened, or a write to it failed

 private:
  std::ofstream out_;
  std::vector<nlohmann::json>* collect_;
  std::function<void(const nlohmann::json&)> also_;
  bool ok_ = true;
};

}  // namespace engine
