#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown by checked accessors (slot out of range, missing reference). The engine's call guard
// turns it into one error line naming the component and operation; the game goes on.
struct GameError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Component;

// Runs fn as a call from the engine into `who`; any exception becomes one error line.
// Returns false if the call failed.
template <class Fn>
bool Guarded(const Component* who, const char* operation, Fn&& fn);

// Logs the failure line for a guarded call (implemented in Guard.cpp).
void ReportFailure(const Component* who, const char* operation, const char* what);

// The component whose engine call is running now (for tweens and delayed calls it starts).
Component* CurrentCaller();
void SetCurrentCaller(Component* c);

template <class Fn>
bool Guarded(const Component* who, const char* operation, Fn&& fn) {
  Component* previous = CurrentCaller();
  SetCurrentCaller(const_cast<Component*>(who));
  bool ok = true;
  try {
    fn();
  } catch (const std::exception& e) {
    ReportFailure(who, operation, e.what());
    ok = false;
  } catch (...) {
    ReportFailure(who, operation, "unknown error");
    ok = false;
  }
  SetCurrentCaller(previous);
  return ok;
}

}  // namespace engine
