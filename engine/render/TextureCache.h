#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

struct Sprite;

// SDL textures made from sprites' pixels, one per sprite asset, owned by one SDL renderer.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* target) : target_(target) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The sprite's texture (made on first use), or null if the sprite has no pixels.
  SDL_Texture* Get(const Sprite& sprite);
  // A texture from straight RGBA pixels, owned by the cache (glyph atlases, the particle dot).
  SDL_Texture* Make(const uint8_t* rgba, int width, int height);
  void Release(SDL_Texture* made);

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    const uint8_t* pixels = nullptr;  // detects a new sprite at a recycled address
    int width = 0, height = 0;
    bool failed = false;  // no texture could be made: do not retry every frame
  };
  SDL_Renderer* target_;
  std::unordered_map<const Sprite*, Entry> bySprite_;
  std::vector<SDL_Texture*> owned_;
};

}  // namespace engine
