#include "game/topping/SlotSprite.h"

#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Button.h"

namespace icestand {

namespace {
template <class T>
T& Required(const engine::Ref<engine::Object>& slot, const char* what) {
  T* part = slot->GetComponent<T>();
  if (!part) throw engine::GameError("'" + slot->name + "' has no " + what);
  return *part;
}
}  // namespace

const engine::Sprite* ShownSprite(const engine::Ref<engine::Object>& slot) {
  if (auto* renderer = slot->GetComponent<engine::SpriteRenderer>()) return renderer->sprite;
  return Required<engine::Image>(slot, "sprite renderer or image").shownSprite();
}

void ShowSprite(const engine::Ref<engine::Object>& slot, const engine::Sprite* sprite) {
  if (auto* renderer = slot->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
  else Required<engine::Image>(slot, "sprite renderer or image").sprite = sprite;
}

void SetPressable(const engine::Ref<engine::Object>& button, bool pressable) {
  Required<engine::Button>(button, "button").interactable = pressable;
}

void SetPressable(const engine::Slots<engine::Ref<engine::Object>>& buttons, bool pressable) {
  for (auto& button : buttons) SetPressable(button, pressable);
}

engine::Image& ImageOf(const engine::Ref<engine::Object>& slot) { return Required<engine::Image>(slot, "image"); }

engine::BoxCollider2D& BoxOf(const engine::Ref<engine::Object>& slot) {
  return Required<engine::BoxCollider2D>(slot, "box collider");
}

}  // namespace icestand
