/*
 * Turns driver actions into engine frames: an action changes the stored pointer or feeds a key or
 * focus event, then Frames runs the host, so the engine sees it in that very frame.
 */
#include "engine/platform/headless/Session.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/Input.h"
#include "engine/view/Camera.h"

namespace engine {

// fps_ reads the options back from host_, which has taken them over, so host_ must stay declared
// first; a minimum of 1 keeps the step's division finite.
Session::Session(HostOptions options) : host_(std::move(options)), fps_(std::max(1, host_.options().fps)) {}

long Session::FramesFor(double seconds) const { return std::lround(seconds * fps_); }

void Session::Frames(long count) {
  const float dt = 1.0f / static_cast<float>(fps_);
  for (long i = 0; i < count && !over(); ++i) {
    Input::FeedPointer(pointer_, held_);
    host_.Frame(dt);
  }
}

void Session::PointerDown(Vec2 screen) {
  pointer_ = screen;
  held_ = true;
  Frames(1);
}

void Session::PointerMove(Vec2 screen) {
  pointer_ = screen;
  Frames(1);
}

void Session::PointerUp() {
  held_ = false;
  Frames(1);
}

void Session::BackKey() {
  Input::FeedBack();
  Frames(1);
}

void Session::Focus(bool focused) {
  Input::FeedFocus(focused);
  Frames(1);
}

Vec2 Session::ScreenPointOf(Vec3 world) {
  if (Camera* camera = Camera::main()) return camera->WorldToScreenPoint(world).xy();
  // No camera: the default portrait view (half-height 5, centred on the origin, letterboxed).
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A 1080 x 1920 screen gives 192 pixels a unit, so world (1, 2) lands at (732, 1344).
  float viewH = std::min(h, w * 16.0f / 9.0f);
  float pixelsPerUnit = viewH / 10.0f;
  return {w / 2 + world.x * pixelsPerUnit, h / 2 + world.y * pixelsPerUnit};
}

}  // namespace engine
