// The frame that loads each scene of the build, as the window has it: the old scene out, the
// new one built, its sprites decoded and made textures (a lasting renderer on SDL's software
// renderer at 540 x 960), the first update and the first draw. Cold: none of the scene's
// pictures loaded before (all dropped, then the splash loaded first); warm: the scene loaded
// again over itself. Target: no such frame over 100 ms.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Assets.h"
#include "engine/input/Input.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/platform/Host.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"
#include "game/app/LoadingManager.h"
#include "tests/support/SoftwareWindow.h"

using namespace engine;

namespace {
double LoadingFrame(Renderer& renderer, SDL_Renderer* sdl, const std::string& scene) {
  auto began = std::chrono::steady_clock::now();
  World::Get().LoadScene(scene);
  World::Get().Step(1.0f / 60);
  renderer.DrawFrame();
  SDL_RenderFlush(sdl);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void SceneLoad(benchmark::State& state, const std::string& scene, bool warm) {
  Log::SetEchoToStderr(false);
  Screen::SetSize(540, 960);
  SoftwareWindow window;
  Renderer renderer(window.sdl);
  for (auto _ : state) {
    icestand::LoadingManager::sceneName = "mainMenu";
    World::Get().Reset();
    Assets::Get().InUse({});  // nothing on the CPU or in textures
    if (!InstallSceneFiles(DefaultSceneDir())) return state.SkipWithError("no build list");
    const std::string& first = World::Get().buildList().front().name;
    // The splash starts the game; every other scene (and a warm splash) comes after it.
    if (scene != first || warm) {
      World::Get().LoadSceneNow(first);
      World::Get().Step(1.0f / 60);
      renderer.DrawFrame();
    }
    if (warm) LoadingFrame(renderer, window.sdl, scene);
    double seconds = LoadingFrame(renderer, window.sdl, scene);
    state.SetIterationTime(seconds);
  }
  state.counters["textures"] = renderer.textures().spriteTextures();
  World::Get().Reset();
}
}  // namespace

int main(int argc, char** argv) {
  Log::SetEchoToStderr(false);
  InstallEnginePasses();
  std::vector<SceneEntry> scenes;
  if (!ReadBuildList(DefaultSceneDir(), scenes)) return 1;
  for (const SceneEntry& s : scenes)
    for (bool warm : {false, true})
      benchmark::RegisterBenchmark(("SceneLoad/" + s.name + (warm ? "/warm" : "/cold")).c_str(),
                                   [name = s.name, warm](benchmark::State& st) { SceneLoad(st, name, warm); })
          ->UseManualTime()
          ->Iterations(5)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
