#pragma once
#include <functional>
#include <nlohmann/json.hpp>

namespace engine {

// Structured events (scene loads, sounds, particles, urls, prefs ...) for the runner's trace.
// With no sink set, events go nowhere.
namespace Trace {
void SetSink(std::function<void(const nlohmann::json&)> sink);
bool enabled();
void Emit(nlohmann::json event);  // adds "t", the clock's game seconds, itself
// The game clock stamped on each event; the world sets it as its time moves.
void SetClock(double seconds);
}  // namespace Trace

}  // namespace engine
