#pragma once
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace engine {
struct Sprite;
}

namespace icestand {

// The picture of a station object: its SpriteRenderer in the world, or its Image on the canvas.
// Each throws GameError when the object has neither.
engine::Tween FadePicture(engine::Object* object, float alpha, float duration);
float PictureAlpha(engine::Object* object);
const engine::Sprite* PictureSprite(engine::Object* object);

}  // namespace icestand
