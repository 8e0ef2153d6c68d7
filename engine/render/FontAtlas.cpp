/*
 * Lays text out as textured quads, wrapped and aligned in a box, from glyph sheets baked per pixel
 * size. Layout loads the font on first use, or hands the request to the fallback when that fails;
 * it then takes the sheet from BakedAt, breaks the code points into lines and places each glyph.
 * The font's bytes stay in memory because each new size is baked from them.
 */
#include "engine/render/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontCheck.h"
#include "engine/render/TextureCache.h"
#include "engine/services/TextFile.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
constexpr int kFirstChar = 32, kCharCount = 224;  // space .. ÿ
constexpr size_t kKeptSizes = 8;
constexpr size_t kMaxFontBytes = 32u << 20;  // a label whose scale is tweened bakes a size a frame

// Code points of UTF-8 text; anything outside Latin-1 (or malformed) becomes '?'.
std::vector<int> CodePoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int cp = '?', len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      // The bytes C3 A9 give (3 << 6) | 0x29 = 233, the code point of é.
      cp = ((c & 0x1f) << 6) | (s[i + 1] & 0x3f);
      len = 2;
    } else if ((c >> 4) == 14) {
      len = 3;
    } else if ((c >> 3) == 30) {
      len = 4;
    }
    if (cp >= kFirstChar + kCharCount || (cp < kFirstChar && cp != '\n')) cp = '?';
    out.push_back(cp);
    i += len;
  }
  return out;
}
}  // namespace

struct FontAtlas::Baked {
  int width = 0, height = 0;
  stbtt_bakedchar chars[kCharCount];
  float ascent = 0, lineHeight = 0;
  SDL_Texture* texture = nullptr;
  long lastUse = 0;
  // cp must lie in 32..255, as CodePoints ensures for all but the newline, which Layout takes out
  // first; 'A' (65) reads chars[33].
  float Advance(int cp) const { return chars[cp - kFirstChar].xadvance; }
};

FontAtlas::FontAtlas(std::string file, TextureCache& textures, FontAtlas* fallback)
    : file_(std::move(file)), textures_(textures), fallback_(fallback) {}
FontAtlas::~FontAtlas() {
  for (auto& [px, b] : sizes_) textures_.Release(b->texture);
}

bool FontAtlas::Load() {
  // A failure is remembered too, so a bad file is read and logged once, not at each layout.
  if (loaded_ || failed_) return loaded_;
  // The font library trusts its input, so the file is checked before it sees it.
  std::string text, why;
  bool ok = ReadTextFile(file_, kMaxFontBytes, text, why) == FileRead::Ok;
  if (ok) {
    data_.assign(text.begin(), text.end());
    ok = CheckFont(data_, why);
  }
  stbtt_fontinfo info;
  if (ok && !stbtt_InitFont(&info, data_.data(), 0)) ok = false, why = "the font library cannot read it";
  if (!ok) {
    Log::Error("Cannot read font '" + file_ + "' (" + why + "): " +
               (fallback_ ? "text falls back to " + fallback_->file_ : std::string("text will not show")));
    data_.clear();
    failed_ = true;
    return false;
  }
  return loaded_ = true;
}

const FontAtlas::Baked* FontAtlas::BakedAt(int px) {
  ++uses_;
  if (auto it = sizes_.find(px); it != sizes_.end()) {
    it->second->lastUse = uses_;
    return it->second.get();
  }
  // Room is made before the new size goes in, so the map never holds more than kKeptSizes; the
  // size used longest ago goes.
  if (sizes_.size() >= kKeptSizes) {
    auto oldest = std::min_element(sizes_.begin(), sizes_.end(),
                                   [](auto& a, auto& b) { return a.second->lastUse < b.second->lastUse; });
    textures_.Release(oldest->second->texture);
    sizes_.erase(oldest);
  }
  auto b = std::make_unique<Baked>();
  b->lastUse = uses_;
  std::vector<unsigned char> alpha;
  for (int side = 128; side <= 4096; side *= 2) {
    alpha.assign(static_cast<size_t>(side) * side, 0);
    // The result is positive only when all glyphs fit, so the sheet doubles from 128 until they do
    // or 4096 has failed.
    if (stbtt_BakeFontBitmap(data_.data(), 0, static_cast<float>(px), alpha.data(), side, side, kFirstChar,
                             kCharCount, b->chars) > 0) {
      b->width = b->height = side;
      break;
    }
  }
  if (b->width > 0) {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
    b->ascent = ascent * scale;
    // descent is normally negative, so subtracting it adds: 800, -200 and 0 at 20 px scale by 0.02
    // to a line of 20.
    b->lineHeight = (ascent - descent + gap) * scale;
    std::vector<uint8_t> rgba(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    b->texture = textures_.Make(rgba.data(), b->width, b->height);
  }
  // A size that fitted no sheet is kept as well, without a texture, so it is not baked again on
  // each call.
  return (sizes_[px] = std::move(b)).get();
}

bool FontAtlas::Layout(const std::string& text, int px, float boxW, float boxH, TextAlign align,
                       std::vector<Glyph>& out, SDL_Texture*& atlas) {
  out.clear();
  if (!Load()) return fallback_ && fallback_->Layout(text, px, boxW, boxH, align, out, atlas);
  const Baked* b = BakedAt(px);
  if (!b->texture) return false;
  atlas = b->texture;

  // Greedy word wrap into lines of code points.
  std::vector<std::vector<int>> lines(1);
  std::vector<float> widths(1, 0.f);
  std::vector<int> cps = CodePoints(text);
  for (size_t i = 0; i < cps.size();) {
    if (cps[i] == '\n') {
      lines.emplace_back();
      widths.push_back(0);
      ++i;
      continue;
    }
    size_t end = i;  // a word with its trailing spaces
    while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') ++end;
    float word = 0;
    for (size_t k = i; k < end; ++k) word += b->Advance(cps[k]);
    // `word` leaves out trailing spaces, so they do not push it to a new line. A word wider than
    // the box stays whole, and a box width of 0 turns wrapping off.
    if (!lines.back().empty() && boxW > 0 && widths.back() + word > boxW) {
      while (!lines.back().empty() && lines.back().back() == ' ') {
        widths.back() -= b->Advance(' ');
        lines.back().pop_back();
      }
      lines.emplace_back();
      widths.push_back(0);
    }
    while (end < cps.size() && cps[end] == ' ') ++end;
    for (size_t k = i; k < end; ++k) {
      lines.back().push_back(cps[k]);
      widths.back() += b->Advance(cps[k]);
    }
    i = end;
  }

  // Text taller than the box gets a negative top and sticks out equally above and below.
  float top = (boxH - b->lineHeight * lines.size()) / 2;
  for (size_t l = 0; l < lines.size(); ++l) {
    float w = widths[l];
    // Spaces at a line's end are taken off the width, so right and centred text aligns by its
    // visible part.
    for (int k = static_cast<int>(lines[l].size()) - 1; k >= 0 && lines[l][k] == ' '; --k) w -= b->Advance(' ');
    float x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? boxW - w : (boxW - w) / 2;
    float y = top + b->ascent + b->lineHeight * l;
    for (int cp : lines[l]) {
      stbtt_aligned_quad q;
      // This call moves x on by the glyph's advance, so spaces go through it too, though they add
      // no quad.
      stbtt_GetBakedQuad(b->chars, b->width, b->height, cp - kFirstChar, &x, &y, &q, 1);
      if (cp != ' ') out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
    }
  }
  return true;
}

}  // namespace engine
