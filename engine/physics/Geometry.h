#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine::geometry {

// Convex polygons are lists of points in counter-clockwise order.
using Polygon = std::vector<Vec2>;

float SignedArea(const Polygon& p);
// Points on the edge count as inside; a polygon with no area contains nothing.
bool Contains(const Polygon& convex, Vec2 point);
// Separating-axis test; polygons that only touch do not overlap, nor do polygons with no area.
bool Overlap(const Polygon& a, const Polygon& b);
// The same for polygons already known to have an area.
bool OverlapProper(const Polygon& a, const Polygon& b);
bool HasArea(const Polygon& p);
// The convex hull of a point set, counter-clockwise, without collinear points.
Polygon ConvexHull(std::vector<Vec2> points);

struct Bounds {
  Vec2 min, max;
  static Bounds Of(const Polygon& p);
};

}  // namespace engine::geometry
