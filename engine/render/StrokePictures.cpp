/*
 * Keeps a texture per line, so that an unchanged line costs one lookup and comparison a frame
 * instead of a stroke. Get compares the line with what its entry recorded and picks the least
 * work: show the texture as it is, recolour it, add the new segments, or draw it whole. Whole and
 * Grow draw through Paint, which borrows the renderer's target and puts it back. EndFrame belongs
 * after a frame's Get calls: it drops the entries not stamped with the current frame, then
 * advances the counter the stamps are compared with.
 */
#include "engine/render/StrokePictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/media/Animator.h"
#include "engine/render/Stroke.h"

namespace engine {

namespace {
constexpr int kSlack = 96;  // pixels a growing line's picture reaches past its points

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Compares bytes, not values: 0.0 and -0.0 count as different, which costs a redraw and never
// shows a stale picture.
bool Same(const Affine& a, const Affine& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SamePoints(const Vec3* a, const Vec3* b, size_t n) { return n == 0 || std::memcmp(a, b, n * sizeof *a) == 0; }

// The output pixels points [from, end) reach, within the output (empty when off it).
SDL_Rect Reach(const std::vector<Vec3>& pts, size_t from, const Affine& view, float reach, int outW, int outH) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (size_t i = from; i < pts.size(); ++i) {
    Vec2 p = view.Apply(pts[i].xy());
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // Rounds outwards, so a partly covered pixel is kept: with x from 10.4 to 20.2 and a reach of
  // 2.5, left is floor(7.9) = 7 and right is ceil(22.7) = 23, 16 pixels wide.
  int left = std::max(0, static_cast<int>(std::floor(x0 - reach)));
  int top = std::max(0, static_cast<int>(std::floor(y0 - reach)));
  int right = std::min(outW, static_cast<int>(std::ceil(x1 + reach)));
  int bottom = std::min(outH, static_cast<int>(std::ceil(y1 + reach)));
  return right > left && bottom > top ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{0, 0, 0, 0};
}
// An empty `in` counts as inside: points that reach nothing on the output need no larger picture.
bool Inside(const SDL_Rect& in, const SDL_Rect& out) {
  return in.w <= 0 || (in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h);
}
}  // namespace

StrokePictures::~StrokePictures() {
  for (auto& [line, p] : pictures_)
    if (p.texture) SDL_DestroyTexture(p.texture);
}

std::optional<StrokePictures::Shown> StrokePictures::Get(const LineRenderer& line, const Affine& view, int outW,
                                                        int outH) {
  Picture& p = pictures_[&line];
  // Stamped before the failed check, so that a failed entry outlives EndFrame and is not tried
  // again while its line keeps being asked for.
  p.frame = frame_;
  if (p.failed) return std::nullopt;
  const std::vector<Vec3>& pts = line.positions;
  size_t had = p.points.size();
  SDL_Color color = ToSdl(line.color);
  // Without a texture (a new line, or one off the output) nothing matches, so the line goes to
  // Whole. Of the colour only the alpha counts here, since Retint can replace the rest.
  bool sameShape = p.texture && Same(p.view, view) && p.color.a == color.a && p.startWidth == line.startWidth &&
                   p.endWidth == line.endWidth;
  bool sameLook = sameShape && Same(p.color, color);
  // The points already drawn must be an unchanged start of the line's points; a moved or removed
  // one means drawing it all again.
  bool kept = sameLook && pts.size() >= had && SamePoints(pts.data(), p.points.data(), had);
  bool fine = true;
  if (sameShape && !sameLook && p.whole && pts.size() == had && SamePoints(pts.data(), p.points.data(), had)) {
    fine = Retint(p, color);  // only its colour changed (a fade into the board, say)
  } else if (kept && pts.size() == had) {
    if (!p.whole) fine = Whole(p, line, view, outW, outH, false);  // it stopped growing
  } else if (kept && had > 0 &&
             Inside(Reach(pts, had - 1, view, StrokeReach(line.startWidth, line.endWidth, view), outW, outH), p.rect)) {
    fine = Grow(p, line, had);
  } else {
    // `kept` is true here when the line only outgrew its picture, so the new one gets slack; any
    // other change gets a picture of just the line's reach.
    fine = Whole(p, line, view, outW, outH, kept);
  }
  if (!fine) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    // The reset also clears the frame stamp, so it is set again below; otherwise EndFrame could
    // drop the entry and the failure would be retried next frame.
    p = Picture{};
    p.failed = true;
    p.frame = frame_;
    return std::nullopt;
  }
  // A picture painted in frame 20 and left alone is settled from frame 30 on; one that was grown
  // must first be drawn whole.
  return Shown{p.texture, p.rect, p.version, p.whole && frame_ - p.painted >= kSettleFrames};
}

// Draws the line whole into a picture of the pixels it reaches (and some way past them when it
// is growing, so that its next points fit); no picture when none of it is on the output.
bool StrokePictures::Whole(Picture& p, const LineRenderer& line, const Affine& view, int outW, int outH, bool growing) {
  p.points = line.positions;
  p.view = view;
  p.color = ToSdl(line.color);
  p.startWidth = line.startWidth, p.endWidth = line.endWidth;
  p.whole = true;
  float reach = StrokeReach(line.startWidth, line.endWidth, view) + (growing ? kSlack : 0);
  SDL_Rect rect = Reach(p.points, 0, view, reach, outW, outH);
  // Being off the output is no failure: the entry stays without a texture, and each later Get
  // comes back here until some of the line is visible.
  if (rect.w <= 0) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.rect = rect;
    return true;
  }
  // A texture of the right size is used again, as Paint from 0 clears it first.
  if (!p.texture || rect.w != p.rect.w || rect.h != p.rect.h) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, rect.w, rect.h);
    if (!p.texture) return false;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
  }
  // Set before Paint, which places the stroke relative to this rectangle.
  p.rect = rect;
  ++wholeDraws_;
  return Paint(p, line, 0);
}

// Every pixel of a picture has its line's colour (bodies and rims are drawn in it over it made
// clear, and that colour over itself stays itself): another colour of the same alpha changes
// only that, and the alpha channel stays as drawn.
bool StrokePictures::Retint(Picture& p, SDL_Color color) {
  int w = p.rect.w, h = p.rect.h;
  retint_.resize(static_cast<size_t>(w) * h);
  SDL_Texture* was = SDL_GetRenderTarget(target_);
  // The pixels can only be read back through the render target, so the picture becomes the target
  // for a moment; the old target returns whether or not the read worked.
  bool read = SDL_SetRenderTarget(target_, p.texture) == 0 &&
              SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_ARGB8888, retint_.data(), w * 4) == 0;
  SDL_SetRenderTarget(target_, was);
  if (!read) return false;
  Uint32 rgb = Uint32(color.r) << 16 | Uint32(color.g) << 8 | color.b;
  // Alpha is the top byte in ARGB8888 and is kept: colour (16, 32, 48) turns 0x80FFFFFF into
  // 0x80102030.
  for (Uint32& px : retint_) px = (px & 0xff000000) | rgb;
  if (SDL_UpdateTexture(p.texture, nullptr, retint_.data(), w * 4) != 0) return false;
  p.color = color;
  // The texture pointer stays the same, so the new version is what tells a caller that the content
  // changed.
  p.version = ++paints_;
  p.painted = frame_;
  return true;
}

// `from` must be the number of points already in the picture, and the caller has checked that the
// new ones fit its rectangle. Clearing `whole` makes the next Get with no new points draw the line
// whole.
bool StrokePictures::Grow(Picture& p, const LineRenderer& line, size_t from) {
  p.points.insert(p.points.end(), line.positions.begin() + static_cast<long>(from), line.positions.end());
  p.whole = false;
  return Paint(p, line, from);
}

bool StrokePictures::Paint(Picture& p, const LineRenderer& line, size_t from) {
  SDL_Texture* was = SDL_GetRenderTarget(target_);
  SDL_BlendMode blend;
  SDL_GetRenderDrawBlendMode(target_, &blend);
  bool drawn = SDL_SetRenderTarget(target_, p.texture) == 0;
  p.version = ++paints_;
  p.painted = frame_;
  if (drawn) {
    if (from == 0) {
      SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
      // The clear uses the line's own colour at zero alpha, not black, so that rims blend towards
      // that same colour and Retint may overwrite the colour of every pixel.
      SDL_SetRenderDrawColor(target_, p.color.r, p.color.g, p.color.b, 0);
      SDL_RenderClear(target_);
    }
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    // Moves the view so that the picture's corner is the origin: with the rectangle at (100, 50),
    // output pixel (130, 75) lands on (30, 25).
    Affine toPicture = Affine{1, 0, 0, 1, static_cast<float>(-p.rect.x), static_cast<float>(-p.rect.y)} * p.view;
    batch_.Begin();
    DrawStroke(batch_, p.points, line.startWidth, line.endWidth, p.color, toPicture, from, scratch_);
    batch_.End();
  }
  SDL_SetRenderTarget(target_, was);
  SDL_SetRenderDrawBlendMode(target_, blend);
  return drawn;
}

void StrokePictures::EndFrame() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.frame == frame_) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = pictures_.erase(it);
  }
  ++frame_;
}

}  // namespace engine
