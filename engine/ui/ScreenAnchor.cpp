/*
 * Each `Apply` works out the full offset or scale the current screen calls for, then changes the
 * object only by the difference from what it applied before. `moved_` and `scaled_` hold that
 * earlier amount, so repeated calls don't add up. Without a usable main camera the object stays as
 * it is.
 */
#include "engine/ui/ScreenAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/view/Camera.h"

namespace engine {

ICE_REGISTER(ScreenAnchor)

namespace {
// -1, 0 or +1 along x and y.
Vec2 Direction(ScreenEdge edge) {
  switch (edge) {
    case ScreenEdge::Top: return {0, 1};
    case ScreenEdge::Bottom: return {0, -1};
    case ScreenEdge::Left: return {-1, 0};
    case ScreenEdge::Right: return {1, 0};
    case ScreenEdge::TopLeft: return {-1, 1};
    case ScreenEdge::TopRight: return {1, 1};
    case ScreenEdge::BottomLeft: return {-1, -1};
    case ScreenEdge::BottomRight: return {1, -1};
    case ScreenEdge::Cover: return {};
  }
  return {};
}
}  // namespace

void ScreenAnchor::Apply() {
  Camera* cam = Camera::main();
  if (!cam || cam->orthographicSize <= 0) return;
  Object* o = gameObject();
  Vec2 half = cam->HalfExtents(), design = cam->DesignHalfExtents();

  if (edge == ScreenEdge::Cover) {
    // The larger ratio covers both axes: a 3.75 x 5 view over a 2.8125 x 5 design area gives 1.33.
    float k = std::max(half.x / design.x, half.y / design.y);
    if (std::abs(k - scaled_) < 1e-6f) return;
    // Dividing by the old factor takes it out before the new one goes in.
    o->localScale = o->localScale * (k / scaled_);
    scaled_ = k;
    return;
  }

  // How far into the view each edge's insets reach, in world units (a view inside side panels
  // may already stand clear of them).
  float vx, vy, vw, vh;
  cam->Viewport(vx, vy, vw, vh);
  float perPixel = vh > 0 ? 2 * half.y / vh : 0;
  Screen::Insets in = Screen::safeInsets();
  float right = static_cast<float>(Screen::width()) - (vx + vw), top = static_cast<float>(Screen::height()) - (vy + vh);
  // Only the part of an inset that reaches past the gap beside the view counts: 100 px with 40 px
  // clear leaves 60 px, turned into world units.
  auto reach = [&](float inset, float clear) { return std::max(0.0f, inset - clear) * perPixel; };
  Vec2 d = Direction(edge);
  // The first term moves outward by the extra view, the second back inward by the inset.
  Vec2 world{d.x * (half.x - design.x) - d.x * reach(d.x < 0 ? in.left : in.right, d.x < 0 ? vx : right),
             d.y * (half.y - design.y) - d.y * reach(d.y < 0 ? in.bottom : in.top, d.y < 0 ? vy : top)};
  if (d.x == 0) world.x = 0;
  if (d.y == 0) world.y = 0;

  Vec3 parent = o->parent() ? o->parent()->lossyScale() : Vec3{1, 1, 1};
  // `localPosition` is in the parent's units, so its scale is divided out; an axis scaled to zero
  // gets no offset.
  Vec2 want{parent.x != 0 ? world.x / parent.x : 0, parent.y != 0 ? world.y / parent.y : 0};
  o->localPosition.x += want.x - moved_.x;
  o->localPosition.y += want.y - moved_.y;
  moved_ = want;
}

}  // namespace engine
