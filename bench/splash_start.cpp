// Start to the first rendered frame of the splash: install the scene files, load build index 0,
// step one frame and draw it offscreen (target: at most 300 ms). The first run is cold (assets
// read from disk); later runs find the assets cached.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "bench/Main.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"
#include "tests/support/SoftwareWindow.h"

using namespace engine;

namespace {
void FirstFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  for (auto _ : state) {
    World::Get().Reset();
    if (!InstallSceneFiles(DefaultSceneDir()) || World::Get().sceneCount() == 0 ||
        !World::Get().LoadSceneNow(World::Get().buildList().front().name)) {
      state.SkipWithError("the splash scene did not load");
      break;
    }
    World::Get().Step(1.0f / 60);
    SoftwareWindow window(540, 960, SDL_PIXELFORMAT_RGBA32);
    Renderer renderer(window.sdl);
    renderer.DrawFrame();
    SDL_RenderFlush(window.sdl);
  }
}
}  // namespace

BENCHMARK(FirstFrame)->Name("SplashFirstFrame/cold")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrame)->Name("SplashFirstFrame/warm")->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
