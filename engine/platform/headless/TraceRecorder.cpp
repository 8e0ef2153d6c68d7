#include "engine/platform/headless/TraceRecorder.h"

#include "engine/services/Trace.h"

namespace engine {

TraceRecorder::TraceRecorder(const std::string& file, std::vector<nlohmann::json>* collect) : collect_(collect) {
  if (!file.empty()) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    ok_ = out_.is_open();
  }
  Trace::SetSink([this](const nlohmann::json& event) {
    if (collect_) collect_->push_back(event);
    if (out_.is_open()) out_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
  });
}

TraceRecorder::~TraceRecorder() { Trace::SetSink(nullptr); }

}  // namespace engine
