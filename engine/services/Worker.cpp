/*
 * Each task passes through two lists under one mutex: `Run` appends it to `queued`, the loop
 * thread runs its job and moves it to `finished`, and `Poll` takes that list and calls each `done`
 * on its own caller's thread. A task carries the generation current when it was queued, which lets
 * `Forget` void earlier ones by bumping one counter. Without threads, `Poll` does the loop's part
 * itself.
 */
#include "engine/services/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ICESTAND_NO_THREADS 1
#else
#include <thread>
#endif

namespace engine {

namespace Worker {

namespace {
struct Task {
  std::function<void()> job, done;
  long generation;
};
struct State {
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Task> queued;
  std::vector<Task> finished;
  // A task being run is in neither list, so an empty queue alone doesn't mean the work is over.
  int running = 0;
  long generation = 0;  // bumped by a world reset
  bool settled = false, started = false;
};
// Never destroyed: the thread may outlive the statics at exit.
State& S() {
  static State* s = new State;
  return *s;
}

#ifndef ICESTAND_NO_THREADS
void Loop() {
  State& s = S();
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return !s.queued.empty(); });
    Task task = std::move(s.queued.front());
    s.queued.pop_front();
    ++s.running;
    // The job runs unlocked so that `Run` and an unsettled `Poll` needn't wait for it.
    lock.unlock();
    task.job();
    lock.lock();
    --s.running;
    s.finished.push_back(std::move(task));
    s.idle.notify_all();
  }
}
#endif

}  // namespace

void Forget() {
  std::lock_guard lock(S().mutex);
  // Queued jobs still run; only their `done` is skipped, by the comparison in `Poll`.
  ++S().generation;
}

void Run(std::function<void()> job, std::function<void()> done) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.queued.push_back({std::move(job), std::move(done), s.generation});
#ifndef ICESTAND_NO_THREADS
  if (!s.started) {
    s.started = true;
    std::thread(Loop).detach();
  }
  s.wake.notify_one();
#endif
}

void SetSettled(bool settled) {
  std::lock_guard lock(S().mutex);
  S().settled = settled;
}

void Poll() {
  State& s = S();
  std::vector<Task> finished;
  {
    std::unique_lock lock(s.mutex);
#ifdef ICESTAND_NO_THREADS
    while (!s.queued.empty()) {
      Task task = std::move(s.queued.front());
      s.queued.pop_front();
      lock.unlock();
      task.job();
      lock.lock();
      s.finished.push_back(std::move(task));
    }
#else
    if (s.settled) s.idle.wait(lock, [&] { return s.queued.empty() && s.running == 0; });
#endif
    // Taken out so the callbacks run without the lock: a `done` that calls `Run` would otherwise
    // lock the mutex twice.
    finished.swap(s.finished);
  }
  const long generation = s.generation;
  for (auto& task : finished)
    if (task.generation == generation) task.done();
}

}  // namespace Worker

}  // namespace engine
