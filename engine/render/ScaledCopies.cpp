#include "engine/render/ScaledCopies.h"

namespace engine {

ScaledCopies::~ScaledCopies() {
  for (auto& [key, copy] : copies_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

SDL_Texture* ScaledCopies::Get(SDL_Texture* texture, int w, int h, SDL_Color tint, bool opaque) {
  if (!texture || w <= 0 || h <= 0) return nullptr;
  Uint32 rgba = Uint32(tint.r) << 24 | Uint32(tint.g) << 16 | Uint32(tint.b) << 8 | tint.a;
  Copy& c = copies_[{texture, w, h, rgba}];
  bool steady = c.drawn == frame_ - 1;  // drawn at this size in this colour the frame before too
  c.drawn = frame_;
  if (!c.texture && !c.failed && steady) {
    c.texture = Make(texture, w, h, tint, opaque);
    c.failed = !c.texture;
  }
  return c.texture;
}

// SDL scales and tints the whole texture into a target of the drawn size, unblended, as its own
// scaled draw samples and tints before it blends (see SW_RunCommandQueue's scaled copy). An
// opaque result needs no alpha: in the window's format (XRGB8888) its draw is a memory copy.
SDL_Texture* ScaledCopies::Make(SDL_Texture* texture, int w, int h, SDL_Color tint, bool opaque) {
  bool solid = opaque && tint.a == 255;
  SDL_Texture* copy = SDL_CreateTexture(target_, solid ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32,
                                        SDL_TEXTUREACCESS_TARGET, w, h);
  if (!copy) return nullptr;
  SDL_BlendMode blend;
  Uint8 r, g, b, a;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_Texture* was = SDL_GetRenderTarget(target_);
  bool made = SDL_SetRenderTarget(target_, copy) == 0 && SDL_RenderCopy(target_, texture, nullptr, nullptr) == 0;
  SDL_SetRenderTarget(target_, was);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  if (!made) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  SDL_SetTextureBlendMode(copy, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return copy;
}

template <class Pred>
void ScaledCopies::DropIf(Pred drop) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (!drop(it->first, it->second)) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = copies_.erase(it);
  }
}

void ScaledCopies::EndFrame() {
  DropIf([&](const Key&, const Copy& c) { return c.drawn != frame_; });
  ++frame_;
}

void ScaledCopies::Forget(SDL_Texture* texture) {
  DropIf([&](const Key& k, const Copy&) { return k.texture == texture; });
}

int ScaledCopies::copies() const {
  int n = 0;
  for (const auto& [key, copy] : copies_) n += copy.texture != nullptr;
  return n;
}

}  // namespace engine
