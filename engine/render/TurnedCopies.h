#pragma once
#include <SDL2/SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

// Copies of textures already turned (and scaled and tinted) as they are drawn, for SDL's software
// renderer: it draws a turned quad through its generic per-pixel blender, texel by texel, while a
// copy is an upright blit. SDL places a quad's corners at whole pixels, so a copy made from the
// same corners, moved by whole pixels into it, samples the same texels; the blit then blends
// them by SDL's unscaled blitter, which divides by 256 where the generic one divides by 255 (a
// channel may come out 1 or 2 lower or higher). A copy is made once a texture is drawn at one
// turn, size and colour two frames running (so a turn that tweens makes none), wherever on the
// output, and goes when a frame passes without that draw.
class TurnedCopies {
 public:
  explicit TurnedCopies(SDL_Renderer* target) : target_(target) {}
  ~TurnedCopies();
  TurnedCopies(const TurnedCopies&) = delete;
  TurnedCopies& operator=(const TurnedCopies&) = delete;

  // The copy of `texture` drawn by the quad `v` (vertex colours the tint), with the output
  // rectangle it goes to (draw it in white); null when there is none (draw the quad itself).
  SDL_Texture* Get(SDL_Texture* texture, const SDL_Vertex (&v)[4], SDL_Rect& at);
  void EndFrame();
  void Forget(SDL_Texture* texture);
  int copies() const;

 private:
  struct Key {
    SDL_Texture* texture;
    std::array<int32_t, 8> corners;  // whole pixels from the copy's top left
    std::array<float, 8> uv;
    Uint32 tint;
    bool operator==(const Key& o) const {
      return texture == o.texture && corners == o.corners && uv == o.uv && tint == o.tint;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    long drawn = -2;
    bool failed = false;
  };
  SDL_Texture* Make(const Key& key, const SDL_Vertex (&v)[4], int w, int h);

  SDL_Renderer* target_;
  std::unordered_map<Key, Copy, KeyHash> copies_;
  long frame_ = 0;
};

}  // namespace engine
