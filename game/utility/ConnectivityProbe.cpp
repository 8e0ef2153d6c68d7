/*
 * Runs an endless sequence on a single surviving component: send a HEAD request, wait for its end,
 * report, sleep, repeat. Awake must come before Start, because it claims Instance and applies the
 * overrides that may supply the address Start tests. Report keeps the last outcome in connection_,
 * which ReportsNoConnection reads through Instance.
 */
#include "game/utility/ConnectivityProbe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldOverrides.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/WebRequest.h"

namespace icestand {

ICE_REGISTER(ConnectivityProbe)

namespace {
constexpr float kShortestInterval = 1;  // however it is set, at most one probe a second
}

void ConnectivityProbe::Reflect(engine::TypeBuilder<ConnectivityProbe>& t) {
  t.Field("address", &ConnectivityProbe::address)
      .Field("intervalSeconds", &ConnectivityProbe::intervalSeconds)
      .Field("timeoutSeconds", &ConnectivityProbe::timeoutSeconds);
}

bool ConnectivityProbe::ReportsNoConnection() {
  ConnectivityProbe* probe = Instance.get();
  return probe && probe->connection_ == Connection::None;
}

void ConnectivityProbe::Awake() {
  // A second probe removes its own object and leaves Instance alone; Start and OnDestroy compare
  // against Instance too, so a duplicate neither sends requests nor clears the survivor's
  // registration.
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  engine::ApplyFieldOverrides(*this);  // ConnectivityProbe.address and the rest
}

void ConnectivityProbe::Start() {
  if (Instance.get() == this && !address.empty()) StartSequence(Probe());
}

void ConnectivityProbe::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

engine::Sequence ConnectivityProbe::Probe() {
  for (;;) {
    auto request = engine::WebRequest::Head(address, std::max(timeoutSeconds, 0.1f));
    co_await engine::WaitFor(request);
    Result result;
    result.reached = request->status() > 0;
    // Rounded to the nearest millisecond: 0.0426 s becomes 43.
    if (result.reached) result.milliseconds = static_cast<int>(std::lround(request->seconds() * 1000));
    else result.error = request->error();
    Report(result);
    // The pause starts after the answer, so a 2 s reply with a 10 s interval puts requests 12 s
    // apart.
    co_await engine::Wait(std::max(intervalSeconds, kShortestInterval));
  }
}

// Every result goes to the callback; the log has a line only when the connection changes.
void ConnectivityProbe::Report(const Result& result) {
  Connection now = result.reached ? Connection::Connected : Connection::None;
  if (now != connection_)
    engine::Log::Info(result.reached ? "ConnectivityProbe: connected to " + address
                                     : "ConnectivityProbe: no connection to " + address);
  // Stored before the callback runs, so a handler that asks connection() sees the new state.
  connection_ = now;
  if (onResult) onResult(result);
}

}  // namespace icestand
