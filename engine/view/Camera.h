#pragma once
#include "engine/core/Component.h"

namespace engine {

// Orthographic camera, portrait 9:16 with a half-height of `orthographicSize` world units.
// Other screen shapes are letterboxed: the 9:16 view sits centred with bars around it.
class Camera : public Component {
  ICE_COMPONENT(Camera, Component)
 public:
  static constexpr float kAspect = 9.0f / 16.0f;
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;  // screen depth of the nearest drawn plane
  Color background{0.1f, 0.1f, 0.12f, 1};

  static Camera* main();  // the first active camera
  // Screen pixels (origin bottom left) at a screen depth → world; world x, y do not depend on depth.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The pointer's world point at screen depth 0 (main camera, or a default one at the origin).
  static Vec2 PointerWorldPoint();
  // The letterboxed 9:16 viewport in screen pixels: x, y (bottom left), width, height.
  void Viewport(float& x, float& y, float& w, float& h) const;
  float halfWidth() const { return orthographicSize * kAspect; }

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize).Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("background", &Camera::background);
  }
};

}  // namespace engine
