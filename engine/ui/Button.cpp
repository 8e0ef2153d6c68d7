/*
 * A click needs a pending press, `interactable` and, at release, the pointer inside the object's
 * Image; `Click` checks only `interactable`.
 */
#include "engine/ui/Button.h"

#include "engine/core/Required.h"
#include "engine/view/Camera.h"

namespace engine {

ICE_REGISTER(Button)

void SetInteractable(Object* button, bool interactable) { Required<Button>(button).interactable = interactable; }

void SetInteractable(const Slots<Ref<Object>>& buttons, bool interactable) {
  for (auto& button : buttons) SetInteractable(button, interactable);
}

void Button::OnPress() { pressed_ = true; }

void Button::OnRelease() {
  // Cleared before the tests, so a release that makes no click leaves no press pending.
  bool was = pressed_;
  pressed_ = false;
  if (!was || !interactable) return;
  Image* image = GetComponent<Image>();
  if (image && image->ContainsScreenPoint(Camera::PointerWorldPoint())) onClick.Invoke();
}

void Button::Click() {
  if (interactable) onClick.Invoke();
}

}  // namespace engine
