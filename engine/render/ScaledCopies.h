#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <unordered_map>

namespace engine {

// Copies of textures already scaled to the size they are drawn at, and tinted with the colour
// they are drawn in, for SDL's software renderer: it rescales and tints a texture on every such
// draw with its generic per-pixel blender, while a copy is a plain blit (a memory copy when the
// result is opaque). SDL makes each copy with the same nearest-pixel sampling and the same
// tinting as its own draw. Opaque results are the same pixels; translucent ones are blended by
// SDL's unscaled blitter, which divides by 256 where the generic one divides by 255 (a channel
// may come out 1 or 2 lower or higher). A copy is made once a texture is drawn at one size in
// one colour two frames running (so a size or a fade that tweens makes none) and goes when a
// frame passes without that draw.
class ScaledCopies {
 public:
  explicit ScaledCopies(SDL_Renderer* target) : target_(target) {}
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // The copy of `texture` at w x h in `tint` (draw it in white), or null (draw the texture
  // itself this time). `opaque`: every pixel of the texture has full alpha.
  SDL_Texture* Get(SDL_Texture* texture, int w, int h, SDL_Color tint, bool opaque);
  // Copies not drawn since the last call go.
  void EndFrame();
  // Drops the copies of a texture that is about to be destroyed or replaced.
  void Forget(SDL_Texture* texture);
  int copies() const;

 private:
  struct Key {
    SDL_Texture* texture;
    int w, h;
    Uint32 tint;  // r, g, b, a
    bool operator==(const Key& o) const { return texture == o.texture && w == o.w && h == o.h && tint == o.tint; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {  // size_t is 32 bits on the web
      size_t h = std::hash<const void*>()(k.texture);
      for (size_t v : {size_t(k.w), size_t(k.h), size_t(k.tint)}) h = h * 31 + v;
      return h;
    }
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    long drawn = -2;      // the frame of the last draw at this size
    bool failed = false;  // SDL could not make it: do not retry every frame
  };
  SDL_Texture* Make(SDL_Texture* texture, int w, int h, SDL_Color tint, bool opaque);
  // Destroys and removes the copies `drop(key, copy)` picks.
  template <class Pred>
  void DropIf(Pred drop);

  SDL_Renderer* target_;
  std::unordered_map<Key, Copy, KeyHash> copies_;
  long frame_ = 0;
};

}  // namespace engine
