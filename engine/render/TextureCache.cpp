/*
 * Turns sprites' pixels into SDL textures, found again by the sprite's address. Get uploads on
 * demand, while a lasting cache also has FollowScene called through the Assets watch to swap its
 * textures for those of the new scene. Textures from Make have no sprite and live in a list of
 * their own until released. While the cache lives, its textures are dropped through Destroy, which
 * makes the derived copies forget them, counts the change and respects a hold. Scaled and Turned
 * never upload: they serve sprites whose texture is current and otherwise return null.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstdio>

#include "engine/services/Log.h"

namespace engine {

namespace {
// Magenta and white squares: the look of a missing picture.
std::vector<uint8_t> Checker(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Squares are 16 pixels wide: pixel (20, 5) is in square (1, 0), an odd sum, so white; (20,
      // 20) is in (1, 1), an even sum, so magenta.
      bool magenta = ((x / 16) + (y / 16)) % 2 == 0;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = 255, p[1] = magenta ? 0 : 255, p[2] = 255, p[3] = 255;
    }
  return px;
}

bool Opaque(const uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i)
    if (rgba[i * 4 + 3] != 255) return false;
  return true;
}

// Both flags are needed, as the copies are drawn into target textures. A renderer whose info
// cannot be read counts as not software.
bool Software(SDL_Renderer* target) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
         (info.flags & SDL_RENDERER_TARGETTEXTURE);
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* target, Life life) : target_(target), life_(life) {
  // The callback holds `this`, so the destructor must unwatch; a one-frame cache leaves watch_ at
  // -1 and has nothing to undo.
  if (life_ == Life::Lasting) watch_ = Assets::Get().Watch([this](const SpriteSet& used) { FollowScene(used); });
  if (life_ == Life::Lasting && Software(target_)) {
    scaled_ = std::make_unique<ScaledCopies>(target_);
    turned_ = std::make_unique<TurnedCopies>(target_);
  }
}

TextureCache::~TextureCache() {
  if (watch_ >= 0) Assets::Get().Unwatch(watch_);
  scaled_.reset();
  turned_.reset();
  for (auto& [sprite, e] : bySprite_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (SDL_Texture* t : owned_) SDL_DestroyTexture(t);
  for (SDL_Texture* t : dropped_) SDL_DestroyTexture(t);
}

// A failed entry is current too, which stops a retry at every draw until the sprite changes. The
// pixel address is compared only for sprites without a file, since a file sprite's pixels may be
// released after the upload.
bool TextureCache::Current(const Entry& e, const Sprite& sprite) const {
  return (e.texture || e.failed) && e.width == sprite.width && e.height == sprite.height &&
         (!sprite.file.empty() || e.pixels == sprite.rgba.data());
}

SDL_Texture* TextureCache::Get(const Sprite& sprite) {
  if (auto it = bySprite_.find(&sprite); it != bySprite_.end() && Current(it->second, sprite))
    return it->second.texture;
#ifndef NDEBUG
  if (life_ == Life::Lasting && !sprite.file.empty())
    std::fprintf(stderr, "icestand: sprite '%s' drawn before it was loaded; loading it now\n", sprite.key.c_str());
#endif
  return Upload(sprite).texture;
}

TextureCache::Entry& TextureCache::Upload(const Sprite& sprite) {
  Entry& e = bySprite_[&sprite];
  if (e.texture) Destroy(e.texture);
  const std::vector<uint8_t>& rgba = Assets::Get().Pixels(sprite);
  // The entry starts out as failed, so each early return below leaves it marked; only a finished
  // texture clears the flag.
  e = {nullptr, rgba.data(), sprite.width, sprite.height, true};

  const uint8_t* pixels = rgba.data();
  int w = sprite.width, h = sprite.height;
  std::vector<uint8_t> checker;
  // SDL will read w * h * 4 bytes, so a shorter buffer must not get through: a 10 x 10 sprite
  // needs 400.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
    if (!sprite.placeholder) return e;
    // The entry keeps the sprite's own size, not 64 x 64, so that Current still matches it next
    // time.
    checker = Checker(w = 64, h = 64);  // a placeholder without pixels still shows
    pixels = checker.data();
  }
  SDL_Texture* t = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    Log::Error("Cannot make a texture for sprite '" + sprite.key + "': " + SDL_GetError());
    return e;
  }
  SDL_UpdateTexture(t, nullptr, pixels, w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  ++changes_;
  e.texture = t;
  e.failed = false;
  e.opaque = Opaque(pixels, static_cast<size_t>(w) * h);
  // Comes last because the upload and Opaque both read these pixels.
  if (life_ == Life::Lasting) Assets::Get().Release(sprite);  // the texture has them now
  return e;
}

// Textures for what the new scene and the persistent objects use; none for anything else.
void TextureCache::FollowScene(const SpriteSet& used) {
  // Unused textures go before new ones are made, so that, unless drops are held, the two scenes'
  // textures need not all exist at once.
  for (auto it = bySprite_.begin(); it != bySprite_.end();) {
    if (used.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.texture) Destroy(it->second.texture);
    it = bySprite_.erase(it);
  }
  for (const Sprite* s : used)
    if (auto it = bySprite_.find(s); it == bySprite_.end() || !Current(it->second, *s)) Upload(*s);
}

// `rgba` must hold width * height * 4 bytes with no padding between rows. On failure the result is
// null and nothing is recorded.
SDL_Texture* TextureCache::Make(const uint8_t* rgba, int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  ++changes_;
  owned_.push_back(t);
  return t;
}

void TextureCache::Release(SDL_Texture* made) {
  auto it = std::find(owned_.begin(), owned_.end(), made);
  // A pointer that Make did not give, or that was already released, is ignored.
  if (it == owned_.end()) return;
  Destroy(made);
  owned_.erase(it);
}

// Leaves bySprite_ and owned_ alone: the caller must erase or overwrite its own pointer to the
// texture.
void TextureCache::Destroy(SDL_Texture* texture) {
  if (scaled_) scaled_->Forget(texture);  // a new texture may come at the same address
  if (turned_) turned_->Forget(texture);
  ++changes_;
  if (holding_) dropped_.push_back(texture);
  else SDL_DestroyTexture(texture);
}

void TextureCache::HoldDrops(bool hold) {
  holding_ = hold;
  if (hold) return;
  for (SDL_Texture* t : dropped_) SDL_DestroyTexture(t);
  dropped_.clear();
}

SDL_Texture* TextureCache::Scaled(const Sprite& sprite, int w, int h, SDL_Color tint) {
  if (!scaled_) return nullptr;
  auto it = bySprite_.find(&sprite);
  if (it == bySprite_.end() || !it->second.texture || !Current(it->second, sprite)) return nullptr;
  const Entry& e = it->second;
  int tw = 0, th = 0;
  // The size is asked of the texture, because a placeholder's may be 64 x 64 whatever its sprite
  // says.
  SDL_QueryTexture(e.texture, nullptr, nullptr, &tw, &th);
  bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  if (w == tw && h == th && white) return nullptr;  // a plain blit already
  return scaled_->Get(e.texture, w, h, tint, e.opaque);
}

SDL_Texture* TextureCache::Turned(const Sprite& sprite, SDL_Vertex (&v)[4]) {
  if (!turned_) return nullptr;
  auto it = bySprite_.find(&sprite);
  if (it == bySprite_.end() || !it->second.texture || !Current(it->second, sprite)) return nullptr;
  SDL_Rect at;
  SDL_Texture* copy = turned_->Get(it->second.texture, v, at);
  if (!copy) return nullptr;
  float x0 = static_cast<float>(at.x), y0 = static_cast<float>(at.y), x1 = x0 + at.w, y1 = y0 + at.h;
  SDL_Color white{255, 255, 255, 255};
  // The corners run clockwise from the top left and take in the whole copy: a rectangle at (10,
  // 20) of 30 x 40 gives (10, 20), (40, 20), (40, 60), (10, 60). They are white because the tint
  // is already in the copy.
  v[0] = {{x0, y0}, white, {0, 0}}, v[1] = {{x1, y0}, white, {1, 0}};
  v[2] = {{x1, y1}, white, {1, 1}}, v[3] = {{x0, y1}, white, {0, 1}};
  return copy;
}

void TextureCache::EndFrame() {
  if (scaled_) scaled_->EndFrame();
  if (turned_) turned_->EndFrame();
}

}  // namespace engine
