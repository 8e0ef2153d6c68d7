#include "engine/ui/Button.h"

#include "engine/physics/Pointer.h"

namespace engine {

ICE_REGISTER(Button)

void Button::OnPress() { pressed_ = true; }

void Button::OnRelease() {
  bool was = pressed_;
  pressed_ = false;
  if (!was || !interactable) return;
  Image* image = GetComponent<Image>();
  if (image && image->ContainsScreenPoint(Pointer::WorldPoint())) onClick.Invoke();
}

void Button::Click() {
  if (interactable) onClick.Invoke();
}

}  // namespace engine
