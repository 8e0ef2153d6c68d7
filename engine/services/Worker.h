#pragma once
#include <functional>

namespace engine {

// One thread for work a frame must not wait for (decoding and encoding pictures). `Run` queues a
// job; its `done` runs on the main thread at a later frame's poll, in the order the jobs were
// queued. In a settled run (headless, see WebRequest::SetSettled) each poll first waits for every
// queued job, so a run's trace is the same every time. Without threads (the web build) a job runs
// at the next poll instead. A world reset drops every `done` not yet run.
namespace Worker {
void Run(std::function<void()> job, std::function<void()> done);
void SetSettled(bool settled);
void Poll();    // once a frame, from the web-request service's poll
void Forget();  // a world reset: the `done` of every job queued so far never runs
}  // namespace Worker

}  // namespace engine
