#pragma once
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Coroutine.h"

namespace engine {

// A timed sequence: a coroutine that waits game seconds, frames or a condition between steps.
// Started with Component::StartSequence; it ends with its component.
//   Sequence Countdown() { Step1(); co_await Wait(1.0f); Step2(); }
class Sequence {
 public:
  struct Resume {
    enum Kind { Seconds, Frames, Until } kind = Frames;
    float seconds = 0;
    int frames = 1;
    std::function<bool()> until;
  };
  struct promise_type {
    Resume next;
    std::exception_ptr error;
    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  ~Sequence() { Reset(); }

  Handle handle() const { return handle_; }
  bool done() const { return !handle_ || handle_.done(); }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

struct WaitAwaiter {
  Sequence::Resume resume;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept { h.promise().next = resume; }
  void await_resume() const noexcept {}
};

// Wait this many seconds of game time.
inline WaitAwaiter Wait(float seconds) { return {{Sequence::Resume::Seconds, seconds, 0, {}}}; }
// Wait this many frames (at least one).
inline WaitAwaiter WaitFrames(int frames) { return {{Sequence::Resume::Frames, 0, frames, {}}}; }
// Wait until the condition holds (checked once a frame), e.g. a web request finishing.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{Sequence::Resume::Until, 0, 0, std::move(condition)}};
}
// Wait until a request (a web request: anything with `done()`) has finished.
template <class Request>
WaitAwaiter WaitFor(std::shared_ptr<Request> request) {
  return WaitUntil([request = std::move(request)] { return request->done(); });
}

}  // namespace engine
