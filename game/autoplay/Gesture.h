#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace icestand::autoplay {

// One touch, played frame by frame in screen pixels: down at the first point, along the path
// over `moveSeconds`, held still for `holdSeconds` (or until `until` says so), up at the end.
class Gesture {
 public:
  static Gesture Tap(engine::Vec2 at);
  static Gesture Hold(engine::Vec2 at, float maxSeconds, std::function<bool()> until);
  static Gesture Drag(std::vector<engine::Vec2> path, float moveSeconds, float holdSeconds = 0.1f);
  // The same touch pressed at `at` instead (where the control can be reached), then on as before.
  void PressAt(engine::Vec2 at) { if (!path_.empty()) path_.front() = at; }

  // The pointer for the next frame, `dt` seconds after the last; false once the touch
  // has been lifted (on an earlier frame).
  bool Next(float dt);
  engine::Vec2 at() const { return at_; }
  bool held() const { return held_; }

 private:
  engine::Vec2 PointAlong(float share) const;

  std::vector<engine::Vec2> path_;
  float moveSeconds_ = 0, holdSeconds_ = 0;
  std::function<bool()> until_;
  float elapsed_ = 0;
  bool started_ = false, lifted_ = false;
  engine::Vec2 at_;
  bool held_ = false;
};

}  // namespace icestand::autoplay
