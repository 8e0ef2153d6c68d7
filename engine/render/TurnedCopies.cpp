/*
 * Keeps ready-made pictures of turned quads, keyed by texture, shape, texture coordinates and
 * tint. Get notes each request and has Make draw the copy once the same key was also asked for in
 * the previous frame. EndFrame must follow each frame's requests, as it drops the keys that were
 * not drawn and moves the counter that this test depends on. Forget removes the copies of a
 * texture that is going away.
 */
#include "engine/render/TurnedCopies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace engine {

namespace {
constexpr int kLargest = 2048;  // a copy's side at most
}

TurnedCopies::~TurnedCopies() {
  for (auto& [key, copy] : copies_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

size_t TurnedCopies::KeyHash::operator()(const Key& k) const {  // size_t is 32 bits on the web
  size_t h = std::hash<const void*>()(k.texture);
  for (int32_t c : k.corners) h = h * 31 + static_cast<size_t>(static_cast<uint32_t>(c));
  for (float f : k.uv) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = h * 31 + bits;
  }
  return h * 31 + k.tint;
}

SDL_Texture* TurnedCopies::Get(SDL_Texture* texture, const SDL_Vertex (&v)[4], SDL_Rect& at) {
  if (!texture) return nullptr;
  // SDL's software renderer takes each corner at the whole pixel (int) x, (int) y.
  int x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    // Written as a negated "less than" so that NaN is refused as well, before the casts to int.
    if (!(std::abs(v[i].position.x) < 1e6f && std::abs(v[i].position.y) < 1e6f)) return nullptr;
    x[i] = static_cast<int>(v[i].position.x), y[i] = static_cast<int>(v[i].position.y);
  }
  int left = *std::min_element(x, x + 4), top = *std::min_element(y, y + 4);
  // Both end pixels count: corners at x 10 and 14 make a copy 5 wide.
  int w = *std::max_element(x, x + 4) - left + 1, h = *std::max_element(y, y + 4) - top + 1;
  if (w > kLargest || h > kLargest) return nullptr;
  SDL_Color c = v[0].color;
  // A copy has one tint in its key, so a quad with differing corner colours gets none.
  for (const SDL_Vertex& corner : v)
    if (std::memcmp(&corner.color, &c, sizeof c) != 0) return nullptr;
  Key key{texture, {}, {}, Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a};
  for (int i = 0; i < 4; ++i) {
    // Corners are stored relative to the top left, so the same quad elsewhere on the output finds
    // the same copy: x 110 with left at 100 is stored as 10.
    key.corners[2 * i] = x[i] - left, key.corners[2 * i + 1] = y[i] - top;
    key.uv[2 * i] = v[i].tex_coord.x, key.uv[2 * i + 1] = v[i].tex_coord.y;
  }
  // Adds an entry even when no copy is made yet; that is how the next frame recognises the draw.
  Copy& copy = copies_[key];
  // A key first seen in frame 7 is stamped 7 and gets null; in frame 8 the stamp equals frame_ - 1
  // and the copy is made. A new entry's -2 fails this test even in frame 0.
  bool steady = copy.drawn == frame_ - 1;
  copy.drawn = frame_;
  if (!copy.texture && !copy.failed && steady) {
    copy.texture = Make(key, v, w, h);
    copy.failed = !copy.texture;
  }
  at = {left, top, w, h};
  return copy.texture;
}

// SDL draws the same quad, unblended, into a clear target: each texel it samples, tinted, is
// kept with its alpha for the blit to blend.
SDL_Texture* TurnedCopies::Make(const Key& key, const SDL_Vertex (&v)[4], int w, int h) {
  SDL_Texture* copy = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!copy) return nullptr;
  SDL_Vertex at[4];
  for (int i = 0; i < 4; ++i) {
    at[i] = v[i];
    at[i].position = {static_cast<float>(key.corners[2 * i]), static_cast<float>(key.corners[2 * i + 1])};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_BlendMode blend, drawBlend;
  // The texture also serves other draws, so its blend mode is saved here and put back after the
  // quad.
  SDL_GetTextureBlendMode(key.texture, &blend);
  SDL_GetRenderDrawBlendMode(target_, &drawBlend);
  SDL_Texture* was = SDL_GetRenderTarget(target_);
  bool made = SDL_SetRenderTarget(target_, copy) == 0;
  if (made) {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    // Pixels the turned quad does not cover must stay clear, or the blit would show the copy's
    // whole rectangle.
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 0);
    SDL_RenderClear(target_);
    SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
    made = SDL_RenderGeometry(target_, key.texture, at, 4, indices, 6) == 0;
    SDL_SetTextureBlendMode(key.texture, blend);
  }
  // The old target returns before a failed copy is destroyed, so the renderer is not left pointing
  // at it.
  SDL_SetRenderTarget(target_, was);
  SDL_SetRenderDrawBlendMode(target_, drawBlend);
  if (!made) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  return copy;
}

void TurnedCopies::EndFrame() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    // Keys without a copy stay too if they were drawn this frame; without them no draw would ever
    // count as steady.
    if (it->second.drawn == frame_) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = copies_.erase(it);
  }
  ++frame_;
}

void TurnedCopies::Forget(SDL_Texture* texture) {
  // Keys are compared by address only, so this must run before another texture can take that
  // address.
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->first.texture != texture) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = copies_.erase(it);
  }
}

int TurnedCopies::copies() const {
  int n = 0;
  // Entries still waiting for their second frame, or failed, hold no texture and are not counted.
  for (const auto& [key, copy] : copies_) n += copy.texture != nullptr;
  return n;
}

}  // namespace engine
