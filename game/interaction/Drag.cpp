/*
 * A press stores the object's home position and grab offset, a hold adds that offset to the
 * pointer's world point, and a release restores the home position. All three do nothing while the
 * ads panel or the settings are open.
 */
#include "game/interaction/Drag.h"

#include "engine/input/Input.h"
#include "engine/core/Required.h"
#include "engine/view/Camera.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/app/SettingsGate.h"
#include "game/interaction/ControllerSlots.h"

namespace icestand {

ICE_REGISTER(Drag)

namespace {
bool InputPaused() { return AdsPanelOpen::IsAdsPanelOpen || SettingsOpen(); }
}  // namespace

engine::Vec3 PointerWorldPoint() {
  engine::Vec2 m = engine::Input::pointerPosition();
  return engine::Required(engine::Camera::main(), "the main camera").ScreenToWorldPoint({m.x, m.y, 0});
}

void Drag::OnPress() {
  if (InputPaused()) return;
  // The offset stops the object from jumping to the pointer: object x 2 and pointer x 1.5 store
  // 0.5.
  offset = gameObject()->position() - PointerWorldPoint();
  defaultPoition = gameObject()->position();
  if (gameObject()->tag == "Jug") GameItem(*GamePlayInstance(), 70)->SetActive(false);
}

void Drag::OnHold() {
  if (InputPaused()) return;
  gameObject()->SetPosition(PointerWorldPoint() + offset);
}

void Drag::OnRelease() {
  if (InputPaused()) return;
  gameObject()->SetPosition(defaultPoition);
  if (gameObject()->tag == "Jug") GameItem(*GamePlayInstance(), 70)->SetActive(true);
}

}  // namespace icestand
