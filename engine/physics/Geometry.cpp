/*
 * Answers area, containment and overlap questions about convex polygons, and builds hulls and
 * bounding boxes. Vertices must run counter-clockwise: SignedArea is then positive, and HasArea,
 * which guards Contains and Overlap, turns away clockwise lists along with flat ones. ConvexHull
 * yields its points in that same order.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <limits>

namespace engine::geometry {

namespace {
constexpr float kAreaEpsilon = 1e-9f;

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// True when some edge normal of `a` separates the two polygons.
bool Separated(const Polygon& a, const Polygon& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    Vec2 e = a[(i + 1) % a.size()] - a[i];
    // The axis is left unnormalised, since its length scales both polygons' projections alike and
    // cannot change their order.
    Vec2 axis{-e.y, e.x};
    float minA = std::numeric_limits<float>::max(), maxA = -minA, minB = minA, maxB = -minA;
    for (Vec2 p : a) {
      float d = p.x * axis.x + p.y * axis.y;
      minA = std::min(minA, d);
      maxA = std::max(maxA, d);
    }
    for (Vec2 p : b) {
      float d = p.x * axis.x + p.y * axis.y;
      minB = std::min(minB, d);
      maxB = std::max(maxB, d);
    }
    // With <=, projections 0..1 and 1..2 count as separated.
    if (maxA <= minB || maxB <= minA) return true;
  }
  return false;
}
}  // namespace

float SignedArea(const Polygon& p) {
  float twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()];
    // Shoelace sum: the unit square from (0,0) gives 0 + 1 + 1 + 0 = 2, halved to 1.
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

bool HasArea(const Polygon& p) { return p.size() >= 3 && SignedArea(p) > kAreaEpsilon; }

bool Contains(const Polygon& convex, Vec2 point) {
  if (!HasArea(convex)) return false;
  for (size_t i = 0; i < convex.size(); ++i)
    if (Cross(convex[i], convex[(i + 1) % convex.size()], point) < 0) return false;
  return true;
}

bool Overlap(const Polygon& a, const Polygon& b) { return HasArea(a) && HasArea(b) && OverlapProper(a, b); }

bool OverlapProper(const Polygon& a, const Polygon& b) { return !Separated(a, b) && !Separated(b, a); }

Polygon ConvexHull(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  // Andrew's monotone chain: lower hull, then upper hull.
  Polygon hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain may not pop the lower chain's last point, hence the bound k + 1 taken before
  // the loop.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain ends on the starting point again, so that repeat is dropped. Points (0,0),
  // (1,0), (2,0) leave just the two ends, a hull without area.
  hull.resize(k - 1);
  return hull;
}

Bounds Bounds::Of(const Polygon& p) {
  // An empty polygon keeps these inverted limits, min above max.
  Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
           {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}};
  for (Vec2 v : p) {
    b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y)};
    b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y)};
  }
  return b;
}

}  // namespace engine::geometry
