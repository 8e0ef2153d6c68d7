#include "engine/render/FlattenedLines.h"

#include <algorithm>

namespace engine {

namespace {
struct Format {
  Uint32 format = 0;
  Uint32 alpha = 0;  // the alpha channel's mask (0: none)
  int w = 0, h = 0;
};
bool Query(SDL_Texture* t, Format& f) {
  int bpp = 0;
  Uint32 r, g, b;
  return SDL_QueryTexture(t, &f.format, nullptr, &f.w, &f.h) == 0 && SDL_BYTESPERPIXEL(f.format) == 4 &&
         SDL_PixelFormatEnumToMasks(f.format, &bpp, &r, &g, &b, &f.alpha) == SDL_TRUE;
}
// A target texture's pixels (all of them, or `rect`) in `format`.
bool Read(SDL_Renderer* target, SDL_Texture* from, const SDL_Rect* rect, Uint32 format, int w, int h,
          std::vector<Uint32>& out) {
  out.resize(static_cast<size_t>(w) * h);
  SDL_Texture* was = SDL_GetRenderTarget(target);
  bool read =
      SDL_SetRenderTarget(target, from) == 0 && SDL_RenderReadPixels(target, rect, format, out.data(), w * 4) == 0;
  SDL_SetRenderTarget(target, was);
  return read;
}
}  // namespace

FlattenedLines::~FlattenedLines() {
  for (auto& [owner, f] : flats_) Drop(f);
}

void FlattenedLines::Drop(Flat& f) {
  if (f.lines) SDL_DestroyTexture(f.lines);
  if (f.shown) SDL_DestroyTexture(f.shown);
  f.lines = f.shown = nullptr;
  f.copy = nullptr;
  f.versions.clear();
}

SDL_Texture* FlattenedLines::Get(const void* owner, SDL_Texture* copy, SDL_Point at,
                                 const std::vector<const StrokePictures::Shown*>& lines, std::vector<bool>& held) {
  held.assign(lines.size(), false);
  Flat& f = flats_[owner];
  f.frame = frame_;
  if (f.failed || !copy) return nullptr;
  Format now;
  if (!Query(copy, now)) return nullptr;
  if (f.copy != copy || f.w != now.w || f.h != now.h) {
    if (!Reset(f, copy, at)) {
      Drop(f);
      f.failed = true;
      return nullptr;
    }
  }
  if (f.at.x != at.x || f.at.y != at.y) {  // the lines lie elsewhere on it
    f.at = at;
    f.placed = frame_;
    f.versions.clear();
  }
  if (frame_ - f.placed < StrokePictures::kSettleFrames) return nullptr;  // it moves: not made every frame

  // The lines it can hold: settled, on the opaque part, and under no line drawn on its own
  // before them (whatever is drawn on its own is drawn after the picture).
  in_.clear();
  outside_.clear();
  bool blocked = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const StrokePictures::Shown* s = lines[i];
    if (!s) {
      blocked = true;  // drawn as a stroke: its reach is not known here
      continue;
    }
    if (!s->texture) continue;
    SDL_Rect on{s->rect.x - at.x, s->rect.y - at.y, s->rect.w, s->rect.h};
    bool meets = std::any_of(outside_.begin(), outside_.end(),
                             [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &s->rect); });
    if (!blocked && s->settled && !meets && Fits(f, on)) {
      in_.push_back(s);
      held[i] = true;
    } else {
      outside_.push_back(s->rect);
    }
  }
  if (in_.empty()) {
    f.versions.clear();
    return nullptr;
  }

  size_t had = f.versions.size();
  bool grows = had > 0 && had <= in_.size();
  for (size_t i = 0; grows && i < had; ++i) grows = f.versions[i] == in_[i]->version;
  bool made = grows ? (had == in_.size() || Add(f, had)) : Rebuild(f);
  if (!made) {
    Drop(f);
    f.failed = true;
    held.assign(lines.size(), false);
    return nullptr;
  }
  f.versions.clear();
  for (const StrokePictures::Shown* s : in_) f.versions.push_back(s->version);
  return f.opaque ? f.lines : f.shown;
}

// A new copy: its opaque runs, and pictures of its size.
bool FlattenedLines::Reset(Flat& f, SDL_Texture* copy, SDL_Point at) {
  Drop(f);
  Format c;
  if (!Query(copy, c)) return false;
  f.copy = copy, f.w = c.w, f.h = c.h, f.at = at, f.placed = frame_;
  f.opaque = c.alpha == 0;
  f.spans.assign(static_cast<size_t>(c.h), {0, c.w});
  if (!f.opaque) {
    if (!Read(target_, copy, nullptr, c.format, c.w, c.h, pixels_)) return false;
    for (int y = 0; y < c.h; ++y) {
      const Uint32* row = &pixels_[static_cast<size_t>(y) * c.w];
      std::pair<int, int> best{0, 0};
      for (int x = 0; x < c.w;) {
        if ((row[x] & c.alpha) != c.alpha) {
          ++x;
          continue;
        }
        int from = x;
        while (x < c.w && (row[x] & c.alpha) == c.alpha) ++x;
        if (x - from > best.second - best.first) best = {from, x};
      }
      f.spans[static_cast<size_t>(y)] = best;
    }
  }
  return true;
}

// Its pictures, once it first holds a line.
bool FlattenedLines::Make(Flat& f) {
  if (f.lines) return true;
  Format c;
  if (!Query(f.copy, c)) return false;
  SDL_BlendMode blend;
  SDL_GetTextureBlendMode(f.copy, &blend);
  f.lines = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, c.w, c.h);
  if (!f.lines) return false;
  SDL_SetTextureBlendMode(f.lines, f.opaque ? blend : SDL_BLENDMODE_NONE);
  if (!f.opaque) {
    f.shown = SDL_CreateTexture(target_, c.format, SDL_TEXTUREACCESS_STATIC, c.w, c.h);
    if (!f.shown) return false;
    SDL_SetTextureBlendMode(f.shown, blend);
  }
  return true;
}

bool FlattenedLines::Fits(const Flat& f, const SDL_Rect& r) const {
  if (r.x < 0 || r.y < 0 || r.x + r.w > f.w || r.y + r.h > f.h) return false;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const auto& [left, right] = f.spans[static_cast<size_t>(y)];
    if (r.x < left || r.x + r.w > right) return false;
  }
  return true;
}

// The copy's pixels into `lines`, unblended, then every held line over them.
bool FlattenedLines::Rebuild(Flat& f) {
  ++rebuilds_;
  if (!Make(f)) return false;
  SDL_Texture* was = SDL_GetRenderTarget(target_);
  SDL_BlendMode blend;
  SDL_GetTextureBlendMode(f.copy, &blend);
  SDL_SetTextureBlendMode(f.copy, SDL_BLENDMODE_NONE);
  bool drawn = SDL_SetRenderTarget(target_, f.lines) == 0 && SDL_RenderCopy(target_, f.copy, nullptr, nullptr) == 0;
  SDL_SetTextureBlendMode(f.copy, blend);
  SDL_SetRenderTarget(target_, was);
  if (!drawn) return false;
  f.versions.clear();
  if (!Add(f, 0)) return false;
  if (f.opaque) return true;
  // Its own pixels where it is not opaque (the lines never reach there).
  Format c;
  std::vector<Uint32> blended;
  if (!Query(f.copy, c) || !Read(target_, f.copy, nullptr, c.format, c.w, c.h, pixels_) ||
      !Read(target_, f.lines, nullptr, c.format, c.w, c.h, blended))
    return false;
  for (size_t i = 0; i < pixels_.size(); ++i)
    if ((pixels_[i] & c.alpha) == c.alpha) pixels_[i] = blended[i] | c.alpha;
  return SDL_UpdateTexture(f.shown, nullptr, pixels_.data(), c.w * 4) == 0;
}

// Held lines from `from` on blended over `lines` as they would be over the output; a soft-edged
// copy's picture takes the pixels they cover (all opaque in the copy).
bool FlattenedLines::Add(Flat& f, size_t from) {
  SDL_Texture* was = SDL_GetRenderTarget(target_);
  bool drawn = SDL_SetRenderTarget(target_, f.lines) == 0;
  for (size_t i = from; drawn && i < in_.size(); ++i) {
    SDL_Rect to{in_[i]->rect.x - f.at.x, in_[i]->rect.y - f.at.y, in_[i]->rect.w, in_[i]->rect.h};
    drawn = SDL_RenderCopy(target_, in_[i]->texture, nullptr, &to) == 0;
  }
  SDL_SetRenderTarget(target_, was);
  if (!drawn || f.opaque || from == 0) return drawn;  // a rebuild takes the soft edges itself
  Format c;
  if (!Query(f.copy, c)) return false;
  for (size_t i = from; i < in_.size(); ++i) {
    SDL_Rect r{in_[i]->rect.x - f.at.x, in_[i]->rect.y - f.at.y, in_[i]->rect.w, in_[i]->rect.h};
    if (!Read(target_, f.lines, &r, c.format, r.w, r.h, pixels_)) return false;
    for (Uint32& p : pixels_) p |= c.alpha;
    if (SDL_UpdateTexture(f.shown, &r, pixels_.data(), r.w * 4) != 0) return false;
  }
  return true;
}

int FlattenedLines::heldLines() const {
  size_t n = 0;
  for (const auto& [owner, f] : flats_) n += f.versions.size();
  return static_cast<int>(n);
}

void FlattenedLines::EndFrame() {
  for (auto it = flats_.begin(); it != flats_.end();) {
    if (it->second.frame == frame_) {
      ++it;
      continue;
    }
    Drop(it->second);
    it = flats_.erase(it);
  }
  ++frame_;
}

}  // namespace engine
