/*
 * Gives callers one way to read and change what a slot shows, whichever component draws it.
 * ShownSprite and ShowSprite both try the world renderer first, so a sprite that was set is read
 * back from the same component. The other functions fetch a required component and hand it back or
 * switch it.
 */
#include "game/topping/SlotSprite.h"

#include "engine/core/Required.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Button.h"

namespace icestand {

using engine::Required;

const engine::Sprite* ShownSprite(const engine::Ref<engine::Object>& slot) {
  if (auto* renderer = slot->GetComponent<engine::SpriteRenderer>()) return renderer->sprite;
  // A slot with neither a renderer nor an image ends in Required's engine::GameError.
  return Required<engine::Image>(slot).shownSprite();
}

void ShowSprite(const engine::Ref<engine::Object>& slot, const engine::Sprite* sprite) {
  if (auto* renderer = slot->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
  else Required<engine::Image>(slot).sprite = sprite;
}

void SetPressable(const engine::Ref<engine::Object>& button, bool pressable) {
  Required<engine::Button>(button).interactable = pressable;
}

void SetPressable(const engine::Slots<engine::Ref<engine::Object>>& buttons, bool pressable) {
  for (auto& button : buttons) SetPressable(button, pressable);
}

engine::Image& ImageOf(const engine::Ref<engine::Object>& slot) { return Required<engine::Image>(slot); }

engine::BoxCollider2D& BoxOf(const engine::Ref<engine::Object>& slot) {
  return Required<engine::BoxCollider2D>(slot);
}

}  // namespace icestand
