#pragma once
#include "engine/core/Component.h"

namespace engine {

// Orthographic camera over a portrait 9:16 design area `orthographicSize` world units in
// half-height. Every screen keeps that area in view and shows more of the world around it:
// a wider screen more at the sides, a taller one more above and below, from 3:4 to 9:21.
// A screen beyond those shapes gets the nearest of them, centred, with side panels around it.
class Camera : public Component {
  ICE_COMPONENT(Camera, Component)
 public:
  static constexpr float kAspect = 9.0f / 16.0f;   // the design area, width over height
  static constexpr float kWidest = 3.0f / 4.0f;    // the widest view (tablets)
  static constexpr float kTallest = 9.0f / 21.0f;  // the tallest view (tall phones)
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;  // screen depth of the nearest drawn plane
  Color background{0.1f, 0.1f, 0.12f, 1};

  static Camera* main();  // the first active camera
  // Screen pixels (origin bottom left) at a screen depth → world; world x, y do not depend on depth.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The pointer's world point at screen depth 0 (main camera, or a default one at the origin).
  static Vec2 PointerWorldPoint();
  // The screen rectangle the view fills, in pixels: x, y (bottom left), width, height. The
  // screen less its reserved strips (a banner's), trimmed to the widest screen shape (so a
  // banner on a 3:4 screen widens the view a little more) or the tallest view.
  void Viewport(float& x, float& y, float& w, float& h) const;
  // Half the view's width and height in world units: at least the design area's.
  Vec2 HalfExtents() const;
  float halfWidth() const { return HalfExtents().x; }
  // The design area's half-width and half-height (what every screen shows).
  Vec2 DesignHalfExtents() const { return {orthographicSize * kAspect, orthographicSize}; }

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize).Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("background", &Camera::background);
  }
};

}  // namespace engine
