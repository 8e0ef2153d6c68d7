#pragma once

namespace engine {

class Object;
class SpriteRenderer;
class Image;
struct Sprite;

// The picture an object shows: its SpriteRenderer in the world, else its Image on a canvas. Code
// that shows, reads or fades what an object looks like goes through this, whichever of the two
// the scene gave the object (Tween::Fade(Object*) fades it).
class Picture {
 public:
  // The object's picture; none (false) for a missing object or one with neither.
  static Picture Of(const Object* object);
  // The picture of a wired object that must have one: a missing one throws GameError (see
  // engine/core/Required.h).
  static Picture Required(const Object* object);

  explicit operator bool() const { return renderer_ || image_; }
  SpriteRenderer* renderer() const { return renderer_; }
  Image* image() const { return image_; }

  // The sprite shown (an image's override picture first); none without a picture.
  const Sprite* sprite() const;
  void SetSprite(const Sprite* sprite) const;
  // 1 without a picture.
  float alpha() const;
  void SetAlpha(float alpha) const;

 private:
  SpriteRenderer* renderer_ = nullptr;
  Image* image_ = nullptr;
};

}  // namespace engine
