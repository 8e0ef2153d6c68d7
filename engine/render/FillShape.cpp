#include "engine/render/FillShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The point where a ray from the centre at `deg` (clockwise from up) leaves the unit square.
Vec2 OnSquare(float deg) {
  float r = deg * kDegToRad, dx = std::sin(r), dy = std::cos(r);
  float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * t, 0.5f + dy * t};
}
}  // namespace

std::vector<Vec2> FillShape(FillMethod method, float amount, bool clockwise) {
  float f = std::clamp(amount, 0.0f, 1.0f);
  if (f <= 0) return {};
  switch (method) {
    case FillMethod::Horizontal:
      return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
    case FillMethod::Vertical:
      return {{0, 0}, {1, 0}, {1, f}, {0, f}};
    case FillMethod::Radial360: {
      // Centre, then the boundary from the top through every corner passed to the end angle.
      float sweep = f * 360;
      std::vector<Vec2> fan{{0.5f, 0.5f}};
      auto at = [&](float a) {
        Vec2 p = OnSquare(a);
        fan.push_back(clockwise ? p : Vec2{1 - p.x, p.y});
      };
      at(0);
      for (float corner : {45.f, 135.f, 225.f, 315.f})
        if (corner < sweep) at(corner);
      at(sweep);
      return fan;
    }
  }
  return {};
}

}  // namespace engine
