#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Image.h"

namespace icestand {

// What a slot shows: the sprite of its world renderer or, failing that, of its screen image.
const engine::Sprite* ShownSprite(const engine::Ref<engine::Object>& slot);
void ShowSprite(const engine::Ref<engine::Object>& slot, const engine::Sprite* sprite);

// A screen button is pressable or not without being hidden.
void SetPressable(const engine::Ref<engine::Object>& button, bool pressable);
void SetPressable(const engine::Slots<engine::Ref<engine::Object>>& buttons, bool pressable);

// The parts of a slot the stations switch; a slot without them throws engine::GameError.
engine::Image& ImageOf(const engine::Ref<engine::Object>& slot);
engine::BoxCollider2D& BoxOf(const engine::Ref<engine::Object>& slot);

}  // namespace icestand
