#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <functional>
#include <unordered_map>

namespace engine {

// Copies of textures already scaled to the size they are drawn at, for SDL's software renderer:
// it rescales a texture on every scaled draw, while a copy at the drawn size is a plain blit.
// SDL makes each copy with the same nearest-pixel sampling as its scaled draw, so the pixels
// are the same. A copy is made once a texture is drawn at one size two frames running (so
// a size that tweens makes none) and goes when a frame passes without that draw. A copy of
// an opaque texture is drawn without blending.
class ScaledCopies {
 public:
  explicit ScaledCopies(SDL_Renderer* target) : target_(target) {}
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // The copy of `texture` at w x h, or null (draw the texture itself this time).
  SDL_Texture* Get(SDL_Texture* texture, int w, int h, bool opaque);
  // Copies not drawn since the last call go.
  void EndFrame();
  // Drops the copies of a texture that is about to be destroyed or replaced.
  void Forget(SDL_Texture* texture);
  int copies() const;

 private:
  struct Key {
    SDL_Texture* texture;
    int w, h;
    bool operator==(const Key& o) const { return texture == o.texture && w == o.w && h == o.h; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.texture) ^ (static_cast<size_t>(k.w) << 20) ^ static_cast<size_t>(k.h);
    }
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    long drawn = -2;      // the frame of the last draw at this size
    bool failed = false;  // SDL could not make it: do not retry every frame
  };
  SDL_Texture* Make(SDL_Texture* texture, int w, int h, bool opaque);

  SDL_Renderer* target_;
  std::unordered_map<Key, Copy, KeyHash> copies_;
  long frame_ = 0;
};

}  // namespace engine
