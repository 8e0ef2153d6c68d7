/*
 * Finds the sprite renderer or image on an object and forwards sprite and alpha access to it. Of
 * looks for an image only when there is no renderer, so at most one pointer is set. With neither,
 * setters do nothing and getters give null or 1, while Required turns that case into a GameError.
 */
#include "engine/media/Picture.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace engine {

Picture Picture::Of(const Object* object) {
  Picture p;
  if (!object) return p;
  p.renderer_ = object->GetComponent<SpriteRenderer>();
  if (!p.renderer_) p.image_ = object->GetComponent<Image>();
  return p;
}

Picture Picture::Required(const Object* object) {
  if (!object) throw GameError("missing object, expected a picture");
  Picture p = Of(object);
  if (!p) throw GameError("'" + object->name + "' has no picture");
  return p;
}

const Sprite* Picture::sprite() const {
  if (renderer_) return renderer_->sprite;
  return image_ ? image_->shownSprite() : nullptr;
}

void Picture::SetSprite(const Sprite* sprite) const {
  if (renderer_) renderer_->sprite = sprite;
  else if (image_) image_->sprite = sprite;
}

float Picture::alpha() const {
  if (renderer_) return renderer_->alpha();
  return image_ ? image_->alpha() : 1.0f;
}

void Picture::SetAlpha(float alpha) const {
  if (renderer_) renderer_->SetAlpha(alpha);
  else if (image_) image_->SetAlpha(alpha);
}

Tween Tween::Fade(Object* object, float alpha, float duration) {
  Picture p = Picture::Required(object);
  // Required guarantees one of the two, so without a renderer the image is not null.
  return p.renderer() ? Fade(p.renderer(), alpha, duration) : Fade(p.image(), alpha, duration);
}

}  // namespace engine
