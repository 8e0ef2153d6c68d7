/*
 * Keeps screen size and input in one state object created on first use. Fed events set the pointer
 * and the one-frame flags, readers query them, and EndFrame or Consume clears the flags, so events
 * must be fed before the frame's readers run. Focus changes wait in a queue instead and outlive
 * EndFrame until taken.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <deque>

namespace engine {

namespace {
struct State {
  int width = 540, height = 960;
  float reservedTop = 0, reservedBottom = 0;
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

namespace Screen {
int width() { return S().width; }
int height() { return S().height; }
void SetSize(int w, int h) {
  S().width = w > 0 ? w : 1;
  S().height = h > 0 ? h : 1;
}
void SetReserved(float top, float bottom) {
  S().reservedTop = std::max(0.0f, top);
  S().reservedBottom = std::max(0.0f, bottom);
}
float reservedTop() { return S().reservedTop; }
float reservedBottom() { return S().reservedBottom; }
}  // namespace Screen

namespace Input {
Vec2 pointerPosition() { return S().pointer; }
bool pointerHeld() { return S().held; }
bool pointerWentDown() { return S().wentDown; }
bool pointerWentUp() { return S().wentUp; }
bool backPressed() { return S().back; }
// The held state stays, so a later release still raises wentUp.
void Consume() { S().wentDown = S().wentUp = S().back = false; }
void SetMultiTouch(bool enabled) { S().multiTouch = enabled; }
bool multiTouch() { return S().multiTouch; }

void FeedPointer(Vec2 screen, bool held) {
  State& s = S();
  s.pointer = screen;
  // Only a change of held raises a flag, and flags add up until cleared: a press and release fed
  // in one frame leave both wentDown and wentUp true with held false.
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
// The size and driver outlive a reset; the reserved bands, multi-touch setting and queued focus
// events return to their defaults.
void Reset() {
  int w = S().width, h = S().height;
  auto driver = std::move(S().driver);
  S() = State{};
  S().width = w;
  S().height = h;
  S().driver = std::move(driver);
}
}  // namespace Input

}  // namespace engine
