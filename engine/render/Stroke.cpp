/*
 * Draws a polyline as round-jointed quads and discs, with a rim one output pixel wide that fades
 * to transparent to smooth the edge. Geometry is worked out in the points' own units and mapped to
 * pixels only as vertices are made, then goes through the caller's batch.
 */
#include "engine/render/Stroke.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTurn = 2 * 3.14159265f;
SDL_Vertex At(const Affine& m, Vec2 p, SDL_Color c) { return {{m.Apply(p).x, m.Apply(p).y}, c, {0, 0}}; }
}  // namespace

// Gives how far in pixels a stroke can extend from its points: half the larger width, plus 2 for
// the rim and some slack. Widths 0.2 and 0.4 at 100 pixels per unit give 22.
float StrokeReach(float startWidth, float endWidth, const Affine& toPixels) {
  float scale = std::hypot(toPixels.a, toPixels.b);
  return std::max({startWidth, endWidth, 0.0f}) / 2 * scale + 2;
}

void DrawStroke(Batch& out, const std::vector<Vec3>& pts, float startWidth, float endWidth, SDL_Color body,
                const Affine& m, size_t from, std::vector<SDL_Vertex>& fan) {
  size_t n = pts.size();
  if (n < 2 || from >= n) return;
  std::vector<float> along(n, 0);
  // Width follows distance, not point index: for points at 0, 1 and 4 the middle one is a quarter
  // of the way along.
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Distance(pts[i - 1].xy(), pts[i].xy());
  float total = along.back();
  float pixel = m.a != 0 ? 1 / std::fabs(m.a) : 0;  // world units per output pixel
  SDL_Color rim = body;
  rim.a = 0;
  auto halfAt = [&](size_t i) { return Lerp(startWidth, endWidth, total > 0 ? along[i] / total : 0) / 2; };
  auto quad = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color ab, SDL_Color cd) {
    SDL_Vertex v[4] = {At(m, a, ab), At(m, b, ab), At(m, c, cd), At(m, d, cd)};
    out.Quad(v);
  };
  // About 1.5 steps per pixel of radius, so 20 pixels take about 30, held between 8 and 48.
  auto steps = [&](float h) { return std::clamp(static_cast<int>(std::ceil(h / std::max(pixel, 1e-6f) * 1.5f)), 8, 48); };
  auto unit = [](int k, int steps) {
    float t = kTurn * k / steps;
    return Vec2{std::cos(t), std::sin(t)};
  };
  // Starting at point 3 still draws segment 2-3, which joins the new part to what precedes it;
  // widths are still measured over the whole line.
  size_t firstSegment = from > 0 ? from - 1 : 0;
  out.Use(nullptr, std::nullopt);
  // All bodies are flushed before the first rim, so no body covers a rim.
  for (bool rims : {false, true}) {
    for (size_t i = firstSegment; i + 1 < n; ++i) {
      Vec2 a = pts[i].xy(), b = pts[i + 1].xy(), d = b - a;
      float len = std::hypot(d.x, d.y);
      // Repeated points would divide by zero below; their discs are still drawn.
      if (len <= 0) continue;
      Vec2 side{-d.y / len, d.x / len};
      float ha = halfAt(i), hb = halfAt(i + 1);
      if (ha <= 0 && hb <= 0) continue;
      if (!rims) {
        quad(a + side * ha, b + side * hb, b - side * hb, a - side * ha, body, body);
      } else {
        quad(a + side * ha, b + side * hb, b + side * (hb + pixel), a + side * (ha + pixel), body, rim);
        quad(a - side * ha, b - side * hb, b - side * (hb + pixel), a - side * (ha + pixel), body, rim);
      }
    }
    for (size_t i = from; i < n; ++i) {
      float h = halfAt(i);
      if (h <= 0) continue;
      Vec2 p = pts[i].xy();
      int k = steps(h);
      if (!rims) {
        fan.clear();
        fan.push_back(At(m, p, body));
        // The last step repeats the first direction to close the disc.
        for (int j = 0; j <= k; ++j) fan.push_back(At(m, p + unit(j, k) * h, body));
        out.Fan(fan);
      } else {
        for (int j = 0; j < k; ++j) {
          Vec2 u0 = unit(j, k), u1 = unit(j + 1, k);
          quad(p + u0 * h, p + u1 * h, p + u1 * (h + pixel), p + u0 * (h + pixel), body, rim);
        }
      }
    }
    out.Flush();
  }
}

}  // namespace engine
