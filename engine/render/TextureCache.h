#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/ScaledCopies.h"
#include "engine/render/TurnedCopies.h"

namespace engine {

// SDL textures made from sprites' pixels, one per sprite asset, owned by one SDL renderer.
// A lasting cache (a window's, drawing every frame) follows the scenes: at each scene load it
// makes the textures of the sprites in use and drops the others, and a file sprite's pixels
// leave the CPU once its texture has them. A sprite drawn without a texture gets one then
// (reported in debug builds when a lasting cache had not made it at the load).
// A lasting cache on SDL's software renderer also keeps the sprites' textures scaled to the
// sizes they are drawn at (see ScaledCopies), and turned as they are drawn (see TurnedCopies).
class TextureCache {
 public:
  enum class Life { Lasting, OneFrame };
  TextureCache(SDL_Renderer* target, Life life);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The sprite's texture (made now if it has none), or null if the sprite has no pixels.
  SDL_Texture* Get(const Sprite& sprite);
  // The sprite's texture already scaled to w x h and tinted, for a draw of the whole texture
  // with no clip (draw the copy in white); null when there is none (draw the texture itself).
  SDL_Texture* Scaled(const Sprite& sprite, int w, int h, SDL_Color tint);
  // For a quad `v` of the sprite's texture that is not upright: its copy as drawn, with `v`
  // made the upright rectangle it goes to in white; null (and `v` as it was) when there is none.
  SDL_Texture* Turned(const Sprite& sprite, SDL_Vertex (&v)[4]);
  // The end of a frame: scaled copies that were not drawn go.
  void EndFrame();
  // A texture from straight RGBA pixels, owned by the cache (glyph atlases, the particle dot).
  SDL_Texture* Make(const uint8_t* rgba, int width, int height);
  void Release(SDL_Texture* made);
  // Counts every texture made or dropped: the same count, the same textures behind the same pointers.
  long changes() const { return changes_; }
  // While held, a dropped texture stays until the hold ends (calls held for later may still use it).
  void HoldDrops(bool hold);
  int spriteTextures() const { return static_cast<int>(bySprite_.size()); }
  bool keepsScaledCopies() const { return scaled_ != nullptr; }
  int scaledCopies() const { return scaled_ ? scaled_->copies() : 0; }
  int turnedCopies() const { return turned_ ? turned_->copies() : 0; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    const uint8_t* pixels = nullptr;  // an in-memory sprite: detects new pixels at a recycled address
    int width = 0, height = 0;
    bool failed = false;  // no texture could be made: do not retry every frame
    bool opaque = false;  // every pixel's alpha is full
  };
  bool Current(const Entry& e, const Sprite& sprite) const;
  Entry& Upload(const Sprite& sprite);
  void FollowScene(const SpriteSet& used);
  void Destroy(SDL_Texture* texture);

  SDL_Renderer* target_;
  Life life_;
  int watch_ = -1;
  std::unordered_map<const Sprite*, Entry> bySprite_;
  std::vector<SDL_Texture*> owned_;
  std::vector<SDL_Texture*> dropped_;  // while drops are held
  bool holding_ = false;
  long changes_ = 0;
  std::unique_ptr<ScaledCopies> scaled_;  // a lasting cache on the software renderer
  std::unique_ptr<TurnedCopies> turned_;  // likewise
};

}  // namespace engine
