/*
 * Lets station code fade a picture or read its opacity and sprite without knowing whether it is a
 * world sprite or a canvas image. PictureOf looks up both components, and each public function
 * then works on the one it found.
 */
#include "game/stations/Picture.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace icestand {

namespace {
struct Picture {
  engine::SpriteRenderer* renderer = nullptr;
  engine::Image* image = nullptr;
};

Picture PictureOf(engine::Object* object) {
  if (!object) throw engine::GameError("missing object, expected a picture");
  Picture p{object->GetComponent<engine::SpriteRenderer>(), object->GetComponent<engine::Image>()};
  // Past this check at least one pointer is set, so callers may use image whenever renderer is
  // null.
  if (!p.renderer && !p.image) throw engine::GameError("'" + object->name + "' has no picture");
  return p;
}
}  // namespace

engine::Tween FadePicture(engine::Object* object, float alpha, float duration) {
  Picture p = PictureOf(object);
  // With both components present, only the renderer fades.
  return p.renderer ? engine::tween::Fade(p.renderer, alpha, duration) : engine::tween::Fade(p.image, alpha, duration);
}

float PictureAlpha(engine::Object* object) {
  Picture p = PictureOf(object);
  return p.renderer ? p.renderer->alpha() : p.image->alpha();
}

const engine::Sprite* PictureSprite(engine::Object* object) {
  Picture p = PictureOf(object);
  return p.renderer ? p.renderer->sprite : p.image->shownSprite();
}

}  // namespace icestand
