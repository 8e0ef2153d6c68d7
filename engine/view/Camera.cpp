#include "engine/view/Camera.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/core/World.h"

namespace engine {

ICE_REGISTER(Camera)

// The found camera is kept while it stays usable, so per-frame callers do not walk the world.
Camera* Camera::main() {
  static Ref<Camera> cached;
  if (Camera* c = cached.get(); c && c->isActiveAndEnabled() && !c->gameObject()->isPendingDestroy()) return c;
  Camera* found = nullptr;
  World::Get().ForEachObject([&](Object& o) {
    if (found || !o.activeInHierarchy() || o.isPendingDestroy()) return;
    for (Camera* c : o.GetComponents<Camera>())
      if (c->enabled()) {
        found = c;
        return;
      }
  });
  cached = found;
  return found;
}

void Camera::Viewport(float& x, float& y, float& w, float& h) const {
  // The screen less its reserved strips (a banner's), at least a tenth of it.
  float sw = static_cast<float>(Screen::width()), fullH = static_cast<float>(Screen::height());
  float bottom = std::min(Screen::reservedBottom(), fullH * 0.45f), top = std::min(Screen::reservedTop(), fullH * 0.45f);
  float sh = fullH - bottom - top;
  // The screen's own shape decides the side panels, so a banner's strip never adds any.
  w = std::min(sw, fullH * kWidest);
  h = std::min(sh, w / kTallest);  // taller still: panels above and below
  x = (sw - w) / 2;
  y = bottom + (sh - h) / 2;
}

Vec2 Camera::HalfExtents() const {
  float x, y, w, h;
  Viewport(x, y, w, h);
  Vec2 design = DesignHalfExtents();
  if (w <= 0 || h <= 0) return design;
  float shape = w / h;
  if (shape >= kAspect) return {design.y * shape, design.y};
  return {design.x, design.x / shape};
}

namespace {
// The camera looks along +z from its position, unrotated; a camera on no object sits at the origin.
Vec3 EyeOf(const Camera& c) { return c.gameObject() ? c.gameObject()->position() : Vec3{}; }
}  // namespace

// A screen depth is a distance in front of the camera.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float vx, vy, vw, vh;
  Viewport(vx, vy, vw, vh);
  Vec3 eye = EyeOf(*this);
  Vec2 half = HalfExtents();
  float u = (screen.x - vx) / vw - 0.5f, v = (screen.y - vy) / vh - 0.5f;
  return {eye.x + u * 2 * half.x, eye.y + v * 2 * half.y, eye.z + screen.z};
}

Vec2 Camera::PointerWorldPoint() {
  static const Camera fallback;
  const Camera* cam = main();
  Vec2 p = Input::pointerPosition();
  return (cam ? *cam : fallback).ScreenToWorldPoint({p.x, p.y, 0}).xy();
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  float vx, vy, vw, vh;
  Viewport(vx, vy, vw, vh);
  Vec3 eye = EyeOf(*this);
  Vec2 half = HalfExtents();
  float u = (world.x - eye.x) / (2 * half.x) + 0.5f, v = (world.y - eye.y) / (2 * half.y) + 0.5f;
  return {vx + u * vw, vy + v * vh, world.z - eye.z};
}

}  // namespace engine
