/*
 * Plays one touch as a series of pointer states. The factories fill in path and timings, and each
 * Next advances the clock and sets the position and the held flag for the caller to read.
 */
#include "game/autoplay/Gesture.h"

#include <algorithm>

namespace icestand::autoplay {

Gesture Gesture::Tap(engine::Vec2 at) {
  Gesture g;
  g.path_ = {at};
  return g;
}

Gesture Gesture::Hold(engine::Vec2 at, float maxSeconds, std::function<bool()> until) {
  Gesture g;
  g.path_ = {at};
  g.holdSeconds_ = maxSeconds;
  g.until_ = std::move(until);
  return g;
}

Gesture Gesture::Drag(std::vector<engine::Vec2> path, float moveSeconds, float holdSeconds) {
  Gesture g;
  g.path_ = std::move(path);
  g.moveSeconds_ = moveSeconds;
  g.holdSeconds_ = holdSeconds;
  return g;
}

bool Gesture::Next(float dt) {
  if (lifted_ || path_.empty()) return false;
  if (!started_) {  // the press: one frame at the first point
    started_ = true;
    at_ = path_.front();
    held_ = true;
    return true;
  }
  elapsed_ += dt;
  // The position follows elapsed time, so a slow frame skips ahead but does not lengthen the drag.
  at_ = PointAlong(moveSeconds_ > 0 ? std::min(1.0f, elapsed_ / moveSeconds_) : 1.0f);
  bool moved = elapsed_ >= moveSeconds_;
  // `until_` is asked only after the movement is over. The lifting frame still returns true, so
  // that the caller sees the release.
  if (moved && (elapsed_ >= moveSeconds_ + holdSeconds_ || (until_ && until_()))) {
    held_ = false;
    lifted_ = true;
  }
  return true;
}

// The point at a share of the path's length.
engine::Vec2 Gesture::PointAlong(float share) const {
  float total = 0;
  for (size_t i = 1; i < path_.size(); ++i) total += engine::Distance(path_[i - 1], path_[i]);
  float want = share * total;
  for (size_t i = 1; i < path_.size(); ++i) {
    float leg = engine::Distance(path_[i - 1], path_[i]);
    // With legs 3 and 1, a share of 0.5 wants 2, two thirds along the first. Zero-length legs are
    // skipped to avoid dividing by zero.
    if (want <= leg && leg > 0) return path_[i - 1] + (path_[i] - path_[i - 1]) * (want / leg);
    want -= leg;
  }
  return path_.back();
}

}  // namespace icestand::autoplay
