/*
 * Compares the draw calls of two frames and returns the rectangles where their pixels can differ.
 * ChangedArea aligns the two lists, turns each unmatched call into a rectangle with Reach, and
 * lets Merge join these until the limit holds. Unmatched calls of both frames count, since an old
 * one uncovers what lay under it and a new one covers it.
 */
#include "engine/render/ChangedArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a && a.tex_coord.x == b.tex_coord.x &&
         a.tex_coord.y == b.tex_coord.y;
}

// Textures are compared by pointer and vertices by exact value, so a shift of any size makes a
// call differ.
bool SameCall(const Batch::Call& a, const Batch::Call& b) {
  if (a.texture != b.texture || a.clip.has_value() != b.clip.has_value()) return false;
  if (a.clip && !SDL_RectEquals(&*a.clip, &*b.clip)) return false;
  return a.indices == b.indices &&
         std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), b.vertices.end(), SameVertex);
}

}  // namespace

std::optional<SDL_Rect> Reach(const Batch::Call& c, int w, int h) {
  if (c.vertices.empty()) return std::nullopt;
  float x0 = c.vertices[0].position.x, y0 = c.vertices[0].position.y, x1 = x0, y1 = y0;
  for (const SDL_Vertex& v : c.vertices) {
    x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
  }
  auto clamp = [](float v, int hi) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hi))); };
  // Vertices from x 10.2 to 20.5 give left 9 and right 22, a width of 13, when the output is wide
  // enough.
  int left = clamp(std::floor(x0) - 1, w), top = clamp(std::floor(y0) - 1, h);
  int right = clamp(std::ceil(x1) + 1, w), bottom = clamp(std::ceil(y1) + 1, h);
  SDL_Rect r{left, top, right - left, bottom - top};
  if (c.clip && !SDL_IntersectRect(&r, &*c.clip, &r)) return std::nullopt;
  if (r.w <= 0 || r.h <= 0) return std::nullopt;
  return r;
}

namespace {
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Rectangles that overlap, or whose union covers little more than the two, become that union;
// then the pair whose union adds the least is merged until at most `most` are left.
void Merge(std::vector<SDL_Rect>& rects, int most) {
  // The scan starts over after a merge, since the grown rectangle may now meet ones already
  // passed; each merge removes one, so the loop ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
        SDL_Rect u = Union(rects[i], rects[j]);
        // Two 10x10 squares 5 apart have a union of 250, just the limit of 200 * 5 / 4, and merge;
        // 6 apart it is 260 and they stay.
        if (SDL_HasIntersection(&rects[i], &rects[j]) || Area(u) <= (Area(rects[i]) + Area(rects[j])) * 5 / 4) {
          rects[i] = u;
          rects.erase(rects.begin() + static_cast<long>(j));
          merged = true;
        }
      }
  }
  while (static_cast<int>(rects.size()) > std::max(most, 1)) {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        long long grows = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
        if (best < 0 || grows < best) best = grows, bi = i, bj = j;
      }
    rects[bi] = Union(rects[bi], rects[bj]);
    // bj is above bi, so erasing it leaves the merged rectangle in place.
    rects.erase(rects.begin() + static_cast<long>(bj));
  }
}
}  // namespace

std::vector<SDL_Rect> ChangedArea(const std::vector<Batch::Call>& before, const std::vector<Batch::Call>& now, int w,
                                  int h, int most) {
  // The longest common subsequence of equal calls, by the usual table (frames hold tens of calls).
  const size_t n = before.size(), m = now.size();
  // Entry (i, j) is the length of the longest common run from before[i] and now[j] on; the extra
  // row and column of zeros stand for a list that has ended.
  std::vector<int> run((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> int& { return run[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = SameCall(before[i], now[j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  std::vector<SDL_Rect> rects;
  auto changed = [&](const Batch::Call& c) {
    if (auto r = Reach(c, w, h)) rects.push_back(*r);
  };
  size_t i = 0, j = 0;
  while (i < n && j < m) {
    // With A B C before and A C now, A matches, B is reported because skipping it keeps a run of 1
    // against 0, then C matches.
    if (SameCall(before[i], now[j])) ++i, ++j;
    else if (at(i + 1, j) >= at(i, j + 1)) changed(before[i++]);
    else changed(now[j++]);
  }
  for (; i < n; ++i) changed(before[i]);
  for (; j < m; ++j) changed(now[j]);
  Merge(rects, most);
  return rects;
}

}  // namespace engine
