/*
 * A press stores the angle between the pointer and the object's own x axis, and a hold subtracts
 * it again, so the object turns with the pointer without a jump.
 */
#include "game/interaction/DragRotation.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/core/Required.h"
#include "engine/view/Camera.h"
#include "game/ads/AdsPanelOpen.h"

namespace icestand {

ICE_REGISTER(DragRotation)

// Degrees, counter-clockwise from the screen's x axis, of the pointer around the object.
float DragRotation::PointerAngle() const {
  engine::Vec3 s = engine::Required(engine::Camera::main(), "the main camera").WorldToScreenPoint(gameObject()->position());
  engine::Vec2 m = engine::Input::pointerPosition();
  return std::atan2(m.y - s.y, m.x - s.x) * 57.29578f;
}

void DragRotation::OnPress() {
  if (AdsPanelOpen::IsAdsPanelOpen) return;
  engine::Vec2 r = gameObject()->Right();
  float objectAngle = std::atan2(r.y, r.x) * 57.29578f;
  // Pointer at 90 degrees and object at 30 store 60; moving the pointer to 120 turns the object to
  // 60.
  baseAngle = PointerAngle() - objectAngle;
}

void DragRotation::OnHold() { gameObject()->SetRotation(PointerAngle() - baseAngle); }

}  // namespace icestand
