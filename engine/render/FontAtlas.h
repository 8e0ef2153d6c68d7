#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace engine {

class TextureCache;

// A TrueType font baked with stb_truetype into one glyph atlas per pixel size (Latin-1), the
// few most recently used sizes kept, and the layout of text in a box: word wrap, alignment,
// vertically centred.
class FontAtlas {
 public:
  // A font that cannot be read (missing, damaged) draws with `fallback` instead, when given.
  FontAtlas(std::string file, TextureCache& textures, FontAtlas* fallback = nullptr);
  ~FontAtlas();

  // One glyph of laid-out text: a rectangle in box pixels (origin top left, y down) and its
  // place in the atlas (0..1).
  struct Glyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
  };
  // Lays out `text` at `pixelSize` in a box of boxWidth x boxHeight pixels. Returns false
  // (and nothing) when neither the font nor its fallback can be read; the first failure logs
  // one error line.
  bool Layout(const std::string& text, int pixelSize, float boxWidth, float boxHeight, TextAlign align,
              std::vector<Glyph>& out, SDL_Texture*& atlas);

 private:
  struct Baked;
  const Baked* BakedAt(int pixelSize);
  bool Load();

  std::string file_;
  TextureCache& textures_;
  FontAtlas* fallback_;
  std::vector<unsigned char> data_;
  bool loaded_ = false, failed_ = false;
  std::map<int, std::unique_ptr<Baked>> sizes_;
  long uses_ = 0;
};

}  // namespace engine
