#pragma once

namespace engine {

struct Sprite;

// A component that shows a sprite on its object (a sprite renderer), as others read it: a
// collider fits its outline to the sprite without knowing who draws it.
class SpriteSource {
 public:
  virtual const Sprite* shownSprite() const = 0;
  virtual bool shownMirrored() const = 0;  // flipped left to right

 protected:
  ~SpriteSource() = default;
};

}  // namespace engine
