// The layer above everything (an ad backend's) and what it draws with: shapes, words and
// pictures in engine screen pixels.
#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/input/Input.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Clamping comes before the cast, so a channel outside 0 to 1 saturates instead of wrapping in
// eight bits; 0.5 gives 127.5, rounded to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Holds the single layer slot in a function-local static, so every renderer in the process shares
// it; it is null until SetTopLayer fills it, and setting null turns the layer off.
Renderer::TopLayer& Layer() {
  static Renderer::TopLayer layer = nullptr;
  return layer;
}
}  // namespace

void Renderer::SetTopLayer(TopLayer layer) { Layer() = layer; }

// Refreshes the screen-to-output scales just before the callback, because the Screen* methods
// below all convert with them. An output 1920 wide over a screen 960 wide gives 2; the cast keeps
// the division from truncating.
void Renderer::DrawTopLayer() {
  if (!Layer()) return;
  screenScaleX_ = outW_ / static_cast<float>(Screen::width());
  screenScaleY_ = outH_ / static_cast<float>(Screen::height());
  Layer()(*this);
}

// Screen rectangles come bottom-left based, y up, in engine screen pixels.
void Renderer::ScreenRect(float x, float y, float w, float h, Color color, float radius) {
  float sx = screenScaleX_, sy = screenScaleY_;
  // The y axis flips here: with an output 600 high at scale 1, y = 10 and h = 50 give top 540 and
  // bottom 590.
  float left = x * sx, right = (x + w) * sx, top = outH_ - (y + h) * sy, bottom = outH_ - y * sy;
  SDL_Color c = ToSdl(color);
  // The radius stops at half the shorter side, so neighbouring corner arcs can't cross. At radius
  // 0 each arc collapses onto its corner and the shape is a plain rectangle.
  float r = std::min({radius * sx, (right - left) / 2, (bottom - top) / 2});
  fan_.clear();
  fan_.push_back({{(left + right) / 2, (top + bottom) / 2}, c, {0, 0}});
  // A rounded rectangle as a fan of its outline, corner by corner.
  const float corners[4][3] = {{right - r, top + r, -90}, {right - r, bottom - r, 0}, {left + r, bottom - r, 90},
                               {left + r, top + r, 180}};
  for (auto& k : corners)
    for (int i = 0; i <= 6; ++i) {
      // Seven points, 15 degrees apart, sweep a quarter turn per corner. With y down, -90 points
      // up, so the first arc runs from the top edge to the right edge and the outline continues
      // clockwise.
      float a = (k[2] + i * 15) * 3.14159265f / 180;
      fan_.push_back({{k[0] + r * std::cos(a), k[1] + r * std::sin(a)}, c, {0, 0}});
    }
  // Entry 0 is the centre, so repeating entry 1 closes the outline.
  fan_.push_back(fan_[1]);
  batch_.Use(nullptr, std::nullopt);
  batch_.Fan(fan_);
}

// A square whose radius is half its side leaves no straight edges.
void Renderer::ScreenDisc(float cx, float cy, float r, Color color) { ScreenRect(cx - r, cy - r, 2 * r, 2 * r, color, r); }

void Renderer::ScreenText(const std::string& text, const std::string& font, float x, float y, float w, float h,
                          float pixelSize, Color color) {
  float sx = screenScaleX_, sy = screenScaleY_;
  int px = std::clamp(static_cast<int>(std::lround(pixelSize * sy)), 4, 160);
  std::vector<FontAtlas::Glyph> glyphs;
  SDL_Texture* atlas = nullptr;
  batch_.Flush();
  if (!Font(font).Layout(text, px, w * sx, h * sy, TextAlign::Center, glyphs, atlas)) return;
  SDL_Color c = ToSdl(color);
  float left = x * sx, top = outH_ - (y + h) * sy;
  batch_.Use(atlas, std::nullopt);
  // Glyph corners are offsets from the box's top left with y down, so they need no further flip.
  for (const auto& g : glyphs) {
    SDL_Vertex v[4] = {{{left + g.x0, top + g.y0}, c, {g.u0, g.v0}}, {{left + g.x1, top + g.y0}, c, {g.u1, g.v0}},
                       {{left + g.x1, top + g.y1}, c, {g.u1, g.v1}}, {{left + g.x0, top + g.y1}, c, {g.u0, g.v1}}};
    batch_.Quad(v);
  }
}

void Renderer::ScreenPicture(const std::string& key, float cx, float cy, float maxW, float maxH) {
  if (key.empty()) return;
  const engine::Sprite* s = Assets::Get().GetSprite(key);
  SDL_Texture* tex = TextureOf(s);
  if (!tex || s->width <= 0 || s->height <= 0) return;
  // The smaller ratio fits the picture inside both limits and keeps its proportions, enlarging it
  // if there is room: 100 x 50 within 300 x 100 takes min(3, 2) = 2 and becomes 200 x 100.
  float k = std::min(maxW / s->width, maxH / s->height);
  float w = s->width * k * screenScaleX_, h = s->height * k * screenScaleY_;
  float x = cx * screenScaleX_ - w / 2, y = outH_ - cy * screenScaleY_ - h / 2;
  SDL_Color white{255, 255, 255, 255};
  SDL_Vertex v[4] = {{{x, y}, white, {0, 0}}, {{x + w, y}, white, {1, 0}}, {{x + w, y + h}, white, {1, 1}},
                     {{x, y + h}, white, {0, 1}}};
  batch_.Use(tex, std::nullopt);
  batch_.Quad(v);
}

}  // namespace engine
