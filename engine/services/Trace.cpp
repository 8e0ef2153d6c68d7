#include "engine/services/Trace.h"

#include <cmath>


namespace engine {

namespace {
std::function<void(const nlohmann::json&)>& TraceSink() {
  static std::function<void(const nlohmann::json&)> sink;
  return sink;
}
double& Clock() {
  static double seconds = 0;
  return seconds;
}
}  // namespace

namespace Trace {
void SetSink(std::function<void(const nlohmann::json&)> sink) { TraceSink() = std::move(sink); }
void SetClock(double seconds) { Clock() = seconds; }
bool enabled() { return static_cast<bool>(TraceSink()); }
void Emit(nlohmann::json event) {
  if (!TraceSink()) return;
  nlohmann::json out;
  out["t"] = std::round(Clock() * 1000.0) / 1000.0;
  // Positions and other measures to 3 decimals, so traces stay stable and readable.
  for (auto& [k, v] : event.items())
    out[k] = v.is_number_float() ? nlohmann::json(std::round(v.get<double>() * 1000.0) / 1000.0) : v;
  TraceSink()(out);
}
}  // namespace Trace

}  // namespace engine
