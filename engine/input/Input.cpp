/*
 * Holds one shared input state between the backend, which feeds it events, and the game, which
 * reads it. Press, release and back flags last until EndFrame or Consume clears them, while focus
 * changes queue up and are taken one at a time, oldest first.
 */
#include "engine/input/Input.h"

#include <deque>

namespace engine {

namespace {
struct State {
  Vec2 pointer;
  bool held = false, wentDown = false, wentUp = false, back = false;
  bool multiTouch = true;
  std::deque<bool> focus;
  std::function<void()> driver;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

namespace Input {
Vec2 pointerPosition() { return S().pointer; }
bool pointerHeld() { return S().held; }
bool pointerWentDown() { return S().wentDown; }
bool pointerWentUp() { return S().wentUp; }
bool backPressed() { return S().back; }
void Consume() { S().wentDown = S().wentUp = S().back = false; }
void SetMultiTouch(bool enabled) { S().multiTouch = enabled; }
bool multiTouch() { return S().multiTouch; }

void FeedPointer(Vec2 screen, bool held) {
  State& s = S();
  s.pointer = screen;
  // Edges come from comparing with the previous held value, so it is stored last. A press and
  // release fed within one frame leave both edges set.
  if (held && !s.held) s.wentDown = true;
  if (!held && s.held) s.wentUp = true;
  s.held = held;
}
void FeedBack() { S().back = true; }
void FeedFocus(bool focused) { S().focus.push_back(focused); }
bool TakeFocusEvent(bool& focused) {
  if (S().focus.empty()) return false;
  focused = S().focus.front();
  S().focus.pop_front();
  return true;
}
void EndFrame() {
  S().wentDown = S().wentUp = S().back = false;
}
void SetDriver(std::function<void()> beforeFrame) { S().driver = std::move(beforeFrame); }
void RunDriver() {
  if (S().driver) S().driver();
}
void Reset() {
  // The driver outlives a reset; everything else returns to its defaults.
  auto driver = std::move(S().driver);
  S() = State{};
  S().driver = std::move(driver);
  Screen::ClearReserved();
}
}  // namespace Input

}  // namespace engine
