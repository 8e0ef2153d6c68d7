// A 300-sprite frame on SDL's software renderer: through our renderer, and as the same quads
// sent straight to SDL_RenderGeometry. Prints ours / raw (target: at most 1.3).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "bench/FreshWorld.h"
#include "bench/PeerRatio.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "tests/support/SoftwareWindow.h"

using namespace engine;

namespace {
constexpr int kSprites = 300, kKinds = 8, kWidth = 540, kHeight = 960;

// A 300-sprite world: eight round 80 x 80 pictures, spread over the view, turned and scaled.
struct Scene {
  // Assets takes ownership of the sprites, so these are plain pointers; both lists keep creation
  // order.
  std::vector<const Sprite*> sprites;
  std::vector<SpriteRenderer*> renderers;
  Scene() {
    // Seeds the draws again, so both benchmarks get the same 300 placements as long as the order
    // of the Random calls below stays the same.
    bench::FreshWorldWithCamera();
    for (int k = 0; k < kKinds; ++k) {
      auto s = std::make_unique<Sprite>();
      s->key = s->name = "bench/ball_" + std::to_string(k);
      s->width = s->height = 80;
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
          // The centre lies between pixels 39 and 40. Pixel (39, 0) is about 39.503 away and
          // opaque; the corner (0, 0) is about 55.9 away and clear.
          bool in = std::hypot(x - 39.5f, y - 39.5f) < 40;
          // For k = 7 the red value 280 wraps to 24, which still differs from the other seven.
          s->rgba.insert(s->rgba.end(), {uint8_t(40 * k), uint8_t(200 - 20 * k), 180, uint8_t(in ? 255 : 0)});
        }
      sprites.push_back(Assets::Get().AddSprite(std::move(s)));
    }
    for (int i = 0; i < kSprites; ++i) {
      Object* o = CreateObject("s" + std::to_string(i));
      o->localPosition = {Random::Range(-2.5f, 2.5f), Random::Range(-4.5f, 4.5f), 0};
      o->localRotation = Random::Range(0.0f, 360.0f);
      float sc = Random::Range(0.6f, 1.2f);
      o->localScale = {sc, sc, 1};
      auto* r = o->AddComponent<SpriteRenderer>();
      // Neighbours in the list never share a picture, so the raw loop changes texture with every
      // call.
      r->sprite = sprites[i % kKinds];
      r->color.a = 0.9f;
      renderers.push_back(r);
    }
  }
};

void OurRenderer(benchmark::State& state) {
  Scene scene;
  SoftwareWindow target(kWidth, kHeight, SDL_PIXELFORMAT_RGBA32);
  Renderer renderer(target.sdl);
  for (auto _ : state) {
    renderer.DrawFrame();
    // SDL may queue draw commands; the flush makes it carry them out within the timed pass.
    SDL_RenderFlush(target.sdl);
  }
}

void RawGeometry(benchmark::State& state) {
  Scene scene;
  SoftwareWindow target(kWidth, kHeight, SDL_PIXELFORMAT_RGBA32);
  std::map<const Sprite*, SDL_Texture*> textures;
  for (const Sprite* s : scene.sprites) {
    SDL_Texture* t = SDL_CreateTexture(target.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 80, 80);
    SDL_UpdateTexture(t, nullptr, s->rgba.data(), 80 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures[s] = t;
  }
  // The same quads, placed once: 96 px per world unit, origin at the centre, y down.
  std::vector<std::array<SDL_Vertex, 4>> quads;
  for (SpriteRenderer* r : scene.renderers) {
    // The world matrix applies first, then the view: world (0, 0) lands on pixel (270, 480) and
    // (1, 1) on (366, 384).
    Affine m = Affine{96, 0, 0, -96, kWidth / 2.0f, kHeight / 2.0f} * r->gameObject()->WorldMatrix();
    // Alpha 230 matches the sprites' 0.9, since 0.9 x 255 = 229.5.
    SDL_Color c{255, 255, 255, 230};
    auto at = [&](float x, float y, float u, float v) {
      Vec2 p = m.Apply({x, y});
      return SDL_Vertex{{p.x, p.y}, c, {u, v}};
    };
    // Corners run from top left round to bottom left, with v = 0 on the upper edge. At scale 1 the
    // quad is 0.8 units wide, or 76.8 pixels.
    quads.push_back({at(-0.4f, 0.4f, 0, 0), at(0.4f, 0.4f, 1, 0), at(0.4f, -0.4f, 1, 1), at(-0.4f, -0.4f, 0, 1)});
  }
  // Two triangles that share the diagonal from top left to bottom right.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(target.sdl, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(target.sdl, 26, 26, 31, 255);
    SDL_RenderClear(target.sdl);
    for (size_t i = 0; i < quads.size(); ++i)
      SDL_RenderGeometry(target.sdl, textures[scene.renderers[i]->sprite], quads[i].data(), 4, indices, 6);
    SDL_RenderFlush(target.sdl);
  }
  // Destroyed while target is still in scope, because textures belong to its renderer and must not
  // outlive it.
  for (auto& [s, t] : textures) SDL_DestroyTexture(t);
}

}  // namespace

// Both benchmarks need the same unit: the reporter keeps times in each one's own unit, and the
// ratio divides them as they are.
BENCHMARK(OurRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(RawGeometry)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The two names must match the registered ones exactly; an unknown name reads as 0 and its ratio
  // is not printed.
  return bench::RunWithRatios(argc, argv, {{"ratio ours / raw", "OurRenderer", "RawGeometry", 1.3}});
}
