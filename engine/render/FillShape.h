#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace engine {

// The part of an image that a fill amount shows, as a triangle fan around its first point, in
// the image's unit square (0..1, origin bottom left). Horizontal fills from the left, vertical
// from the bottom, radial 360 from the top centre, clockwise unless told otherwise.
std::vector<Vec2> FillShape(FillMethod method, float amount, bool clockwise);

}  // namespace engine
