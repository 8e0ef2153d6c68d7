/*
 * Fits the canvas to the main camera in `Awake` and again at each `Update`, so it follows a camera
 * that moves or changes size.
 */
#include "engine/ui/Canvas.h"

#include "engine/view/Camera.h"

namespace engine {

ICE_REGISTER(Canvas)

namespace {
constexpr float kDefaultHalfHeight = 5;  // world half-height without a camera
}

void Canvas::Awake() { Fit(); }
void Canvas::Update() { Fit(); }

void Canvas::Fit() {
  Object* o = gameObject();
  // The search starts at the parent because `Of(o)` would find this canvas itself.
  if (o->parent() && Of(o->parent())) return;
  float k = unitsToWorld();
  o->localScale = {k, k, k};
  if (Camera* cam = Camera::main()) {
    Vec3 eye = cam->gameObject()->position();
    Vec3 at = o->position();
    o->SetPosition({eye.x, eye.y, at.z});
  }
}

float Canvas::unitsToWorld() const {
  Camera* cam = Camera::main();
  float halfHeight = cam ? cam->orthographicSize : kDefaultHalfHeight;
  // A half-height of 5 over 1920 units gives 10 / 1920, about 0.0052.
  return referenceHeight > 0 ? 2 * halfHeight / referenceHeight : 2 * halfHeight / 1920;
}

Canvas* Canvas::Of(const Object* o) {
  for (; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace engine
