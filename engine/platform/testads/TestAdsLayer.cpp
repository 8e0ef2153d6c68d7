// The test ad network's layer, drawn by the renderer above everything else.
#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Input.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/services/TestAdNetwork.h"

namespace engine {

namespace {
using ads::AdKind;
using ads::TestAdNetwork;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

const char* KindTitle(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "Banner";
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::Rewarded: return "Rewarded";
    case AdKind::RewardedInterstitial: return "Rewarded interstitial";
    case AdKind::AppOpen: return "App open";
  }
  return "";
}
}  // namespace

// Screen rectangles come bottom-left based, y up, in engine screen pixels.
void Renderer::ScreenRect(float x, float y, float w, float h, Color color, float radius) {
  float sx = screenScaleX_, sy = screenScaleY_;
  float left = x * sx, right = (x + w) * sx, top = outH_ - (y + h) * sy, bottom = outH_ - y * sy;
  SDL_Color c = ToSdl(color);
  float r = std::min({radius * sx, (right - left) / 2, (bottom - top) / 2});
  fan_.clear();
  fan_.push_back({{(left + right) / 2, (top + bottom) / 2}, c, {0, 0}});
  // A rounded rectangle as a fan of its outline, corner by corner.
  const float corners[4][3] = {{right - r, top + r, -90}, {right - r, bottom - r, 0}, {left + r, bottom - r, 90},
                               {left + r, top + r, 180}};
  for (auto& k : corners)
    for (int i = 0; i <= 6; ++i) {
      float a = (k[2] + i * 15) * 3.14159265f / 180;
      fan_.push_back({{k[0] + r * std::cos(a), k[1] + r * std::sin(a)}, c, {0, 0}});
    }
  fan_.push_back(fan_[1]);
  batch_.Use(nullptr, std::nullopt);
  batch_.Fan(fan_);
}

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
  float k = std::min(maxW / s->width, maxH / s->height);
  float w = s->width * k * screenScaleX_, h = s->height * k * screenScaleY_;
  float x = cx * screenScaleX_ - w / 2, y = outH_ - cy * screenScaleY_ - h / 2;
  SDL_Color white{255, 255, 255, 255};
  SDL_Vertex v[4] = {{{x, y}, white, {0, 0}}, {{x + w, y}, white, {1, 0}}, {{x + w, y + h}, white, {1, 1}},
                     {{x, y + h}, white, {0, 1}}};
  batch_.Use(tex, std::nullopt);
  batch_.Quad(v);
}

void Renderer::DrawAds() {
  TestAdNetwork* net = TestAdNetwork::Current();
  if (!net) return;
  const TestAdNetwork::Creative& look = TestAdNetwork::creative();
  float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  screenScaleX_ = outW_ / W, screenScaleY_ = outH_ / H;

  for (const auto& strip : net->visibleBanners()) {
    const auto& r = strip.rect;
    ScreenRect(r.x, r.y, r.w, r.h, look.accent);
    ScreenRect(r.x + 4, r.y + 4, r.w - 8, r.h - 8, look.card, r.h * 0.2f);
    float pill = r.h * 1.1f;  // the "Test ad" label at the left, then the picture, then the words
    ScreenRect(r.x + 12, r.y + r.h / 2 - r.h * 0.16f, pill, r.h * 0.32f, look.accent, r.h * 0.16f);
    ScreenText("Test ad", look.font, r.x + 12, r.y + r.h / 2 - r.h * 0.16f, pill, r.h * 0.32f, r.h * 0.2f, look.card);
    float pictureX = r.x + 20 + pill + r.h * 0.4f;
    ScreenPicture(look.picture, pictureX, r.y + r.h / 2, r.h * 0.8f, r.h * 0.75f);
    float textX = pictureX + r.h * 0.5f;
    ScreenText(look.bannerText, look.font, textX, r.y, r.x + r.w - 12 - textX, r.h, r.h * 0.3f, look.ink);
  }

  const TestAdNetwork::Showing* ad = net->showing();
  if (!ad) return;
  float u = std::min(W, H) / 540;  // one unit of the ad's layout
  ScreenRect(0, 0, W, H, look.background);
  // The label: what this is and which unit shows it.
  ScreenRect(W / 2 - 220 * u, H - 170 * u, 440 * u, 60 * u, look.accent, 30 * u);
  ScreenText(std::string("Test ad: ") + KindTitle(ad->kind), look.font, W / 2 - 220 * u, H - 170 * u, 440 * u,
             60 * u, 28 * u, look.card);
  // The card with the app's picture and headline.
  float cardW = 440 * u, cardH = 560 * u, cardX = (W - cardW) / 2, cardY = H / 2 - cardH / 2 - 20 * u;
  ScreenRect(cardX + 6 * u, cardY - 8 * u, cardW, cardH, Shade(look.background, 0.85f), 36 * u);
  ScreenRect(cardX, cardY, cardW, cardH, look.card, 36 * u);
  ScreenPicture(look.picture, W / 2, cardY + cardH * 0.6f, cardW * 0.7f, cardH * 0.6f);
  ScreenText(look.headline, look.font, cardX + 20 * u, cardY + 70 * u, cardW - 40 * u, 80 * u, 34 * u, look.ink);

  // The line under the card: the reward's countdown, or how long until the ad can be closed.
  std::string line;
  int left = static_cast<int>(std::ceil(ad->rewardIn()));
  if (ad->rewarded) line = ad->closeShown() ? "Reward earned!" : "Reward in " + std::to_string(left);
  else if (!ad->closeShown()) line = "Close in " + std::to_string(left);
  if (!line.empty()) {
    ScreenRect(W / 2 - 180 * u, cardY - 100 * u, 360 * u, 60 * u, Shade(look.accent, 0.9f), 30 * u);
    ScreenText(line, look.font, W / 2 - 180 * u, cardY - 100 * u, 360 * u, 60 * u, 28 * u, look.card);
  }
  if (ad->closeShown()) {
    auto c = net->closeControl();
    ScreenDisc(c.x + c.w / 2, c.y + c.h / 2, c.w / 2, look.ink);
    ScreenText("X", look.font, c.x, c.y, c.w, c.h, c.h * 0.5f, look.card);
  }
}

}  // namespace engine
