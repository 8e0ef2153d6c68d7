// The busiest moment of each scene, as played: the menu's intro, the freezer running with its
// particles, the sauce pour in the topping scene. Per frame: update plus render on SDL's
// software renderer at 540 x 960; beside it the same frame's draw calls sent straight to SDL.
// Prints ours / raw SDL for each (target: at most 1.3; and at most 2 ms a frame).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "PeerRatio.h"
#include "PlayedMoment.h"
#include "engine/render/Renderer.h"
#include "tests/support/SoftwareWindow.h"

namespace {
using bench::Moment;
using bench::PlayedMoment;

const Moment kMenu{"menu", nullptr, "mainMenu", 1.0};
const Moment kFreezer{"freezer", "freezer", nullptr};
const Moment kSauce{"sauce", "sauce", nullptr};
constexpr int kFrames = 60;  // one second of the moment per round

void Ours(benchmark::State& state, const Moment* m) {
  PlayedMoment game(*m);
  if (!game.reached()) return state.SkipWithError("the moment never came");
  SoftwareWindow target(PlayedMoment::kWidth, PlayedMoment::kHeight);
  engine::Renderer renderer(target.sdl);
  for (int i = 0; i < 2; ++i) renderer.DrawFrame();  // textures and scaled copies made before the clock runs
  for (auto _ : state) {
    game.Frame();
    renderer.DrawFrame();
    SDL_RenderFlush(target.sdl);
  }
}

// The moment's frame as our renderer sent it on its first frame, replayed: clear, then each
// call with its clip. That frame draws every sprite from its own texture, scaled by SDL (our
// renderer's scaled copies come from the second frame on).
void RawSdl(benchmark::State& state, const Moment* m) {
  PlayedMoment game(*m);
  if (!game.reached()) return state.SkipWithError("the moment never came");
  SoftwareWindow target(PlayedMoment::kWidth, PlayedMoment::kHeight);
  engine::Renderer renderer(target.sdl);
  std::vector<engine::Batch::Call> calls;
  renderer.RecordCalls(&calls);
  renderer.DrawFrame();
  renderer.RecordCalls(nullptr);
  if (renderer.textures().scaledCopies() > 0) return state.SkipWithError("the first frame drew scaled copies");
  SDL_SetRenderDrawBlendMode(target.sdl, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(target.sdl, 26, 26, 31, 255);
    SDL_RenderClear(target.sdl);
    for (const auto& c : calls) {
      SDL_RenderSetClipRect(target.sdl, c.clip ? &*c.clip : nullptr);
      SDL_RenderGeometry(target.sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                         c.indices.data(), static_cast<int>(c.indices.size()));
    }
    SDL_RenderSetClipRect(target.sdl, nullptr);
    SDL_RenderFlush(target.sdl);
  }
  state.counters["draw_calls"] = static_cast<double>(calls.size());
}
}  // namespace

BENCHMARK_CAPTURE(Ours, menu, &kMenu)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawSdl, menu, &kMenu)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, freezer, &kFreezer)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawSdl, freezer, &kFreezer)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, sauce, &kSauce)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawSdl, sauce, &kSauce)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"menu intro: ours / raw SDL", "Ours/menu/iterations:60", "RawSdl/menu/iterations:60", 1.3},
                               {"freezer: ours / raw SDL", "Ours/freezer/iterations:60", "RawSdl/freezer/iterations:60", 1.3},
                               {"sauce pour: ours / raw SDL", "Ours/sauce/iterations:60", "RawSdl/sauce/iterations:60", 1.3}});
}
