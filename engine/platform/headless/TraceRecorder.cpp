/*
 * Hands trace events to the collector, the callback and the file in turn; the sink captures
 * `this`, so the destructor must take it away.
 */
#include "engine/platform/headless/TraceRecorder.h"

#include "engine/services/Trace.h"

namespace engine {

TraceRecorder::TraceRecorder(const std::string& file, std::vector<nlohmann::json>* collect,
                             std::function<void(const nlohmann::json&)> also)
    : collect_(collect), also_(std::move(also)) {
  if (!file.empty()) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    ok_ = out_.is_open();
  }
  Trace::SetSink([this](const nlohmann::json& event) {
    if (collect_) collect_->push_back(event);
    if (also_) also_(event);
    if (!out_.is_open() || !ok_) return;
    // Invalid UTF-8 is replaced instead of throwing, and the flush keeps earlier events if the run
    // crashes.
    out_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    if (!out_) ok_ = false;  // a full disk: the run says so at its end
  });
}

TraceRecorder::~TraceRecorder() { Trace::SetSink(nullptr); }

}  // namespace engine
