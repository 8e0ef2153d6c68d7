/*
 * Follows one pointer through presses and lifts and draws it as four concentric bands of blended
 * triangles. Update, called once a frame, keeps the position, the opacity and the time since the
 * press; both Draw methods only read them. The one taking a renderer wraps the other in a batch of
 * its own.
 */
#include "engine/render/TouchMarker.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/Batch.h"

namespace engine {

namespace {
constexpr int kSegments = 48;
constexpr float kRadius = 0.032f;  // of the output's height
constexpr float kBand = 0.28f;     // the ring's width, of its radius

SDL_Color Rgba(int r, int g, int b, float a) {
  return {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
          static_cast<Uint8>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f)};
}

// Quads between two circles about `c`, the colour blending from the inner to the outer one.
void Band(std::vector<SDL_Vertex>& v, std::vector<int>& idx, SDL_FPoint c, float r0, SDL_Color c0, float r1,
          SDL_Color c1) {
  // Bands share the arrays, so indices count from the vertices already there.
  int base = static_cast<int>(v.size());
  for (int k = 0; k < kSegments; ++k) {
    float t = 2 * 3.14159265f * k / kSegments;
    float x = std::cos(t), y = std::sin(t);
    v.push_back({{c.x + x * r0, c.y + y * r0}, c0, {0, 0}});
    v.push_back({{c.x + x * r1, c.y + y * r1}, c1, {0, 0}});
  }
  for (int k = 0; k < kSegments; ++k) {
    // Even offsets are inner vertices and odd ones outer. The remainder closes the ring: after
    // segment 47 comes vertex pair 0 again.
    int a = base + 2 * k, b = base + 2 * ((k + 1) % kSegments);
    idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
}
}  // namespace

void TouchMarker::Update(Vec2 screen, bool held, float dt) {
  if (held) {
    // The first held frame restarts the clock; later ones add to it.
    sincePress_ = held_ ? sincePress_ + dt : 0;
    at_ = screen;
    alpha_ = 1;
  } else {
    if (held_) at_ = screen;  // where it was lifted
    sincePress_ += dt;
    alpha_ = std::max(0.0f, alpha_ - dt / kFadeSeconds);
  }
  held_ = held;
}

void TouchMarker::Draw(SDL_Renderer* target) const {
  int w = 0, h = 0;
  if (alpha_ <= 0 || SDL_GetRendererOutputSize(target, &w, &h) != 0) return;
  Batch batch(target);
  batch.Begin();
  SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
  Draw(batch, h);
  batch.End();
}

void TouchMarker::Draw(Batch& batch, int h) const {
  if (alpha_ <= 0 || h <= 0) return;
  // Runs from 1 at the press to 0 after kSettleSeconds. On an output 1000 pixels high the radius
  // goes from 44.8 to 32.
  float settle = 1 - std::min(1.0f, sincePress_ / kSettleSeconds);
  float r = kRadius * h * (1 + 0.4f * settle);
  // The soft edge is at least 1.5 pixels, which takes over when the radius is below 12.5.
  float half = r * kBand / 2, soft = std::max(1.5f, 0.12f * r), halo = 0.3f * r;
  // Flips y, which runs up in `at_` and down on the output: 100 on a height of 720 becomes 620.
  SDL_FPoint c{at_.x, h - at_.y};
  // White, with a soft plum shade outside it so it reads on light and dark alike.
  SDL_Color inside = Rgba(255, 255, 255, 0), ring = Rgba(255, 255, 255, 0.9f * alpha_);
  SDL_Color shade = Rgba(122, 59, 105, 0.45f * alpha_), clear = Rgba(122, 59, 105, 0);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  // Neighbouring bands meet at the same radius and colour, so no seam shows between them.
  Band(v, idx, c, r - half - soft, inside, r - half, ring);
  Band(v, idx, c, r - half, ring, r + half, ring);
  Band(v, idx, c, r + half, ring, r + half + soft, shade);
  Band(v, idx, c, r + half + soft, shade, r + half + soft + halo, clear);
  batch.Use(nullptr, std::nullopt);
  batch.Triangles(v, idx);
}

}  // namespace engine
