// 10,000 running tweens advanced over 600 frames: cost of one tween step.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Main.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

using namespace engine;

static void BM_TweenStep(benchmark::State& state) {
  const int tweens = static_cast<int>(state.range(0));
  const int frames = 600;
  for (auto _ : state) {
    state.PauseTiming();
    World::Get().Reset();
    Object* parent = CreateObject("parent");
    std::vector<Object*> objects;
    for (int i = 0; i < tweens; ++i) objects.push_back(CreateObject("o", parent));
    // A mix of kinds, long enough to run for the whole measurement.
    for (int i = 0; i < tweens; ++i) {
      switch (i % 4) {
        case 0: Tween::Move(objects[i], {5, 5, 0}, 20); break;
        case 1: Tween::Scale(objects[i], 2.0f, 20).SetEase(Ease::OutBack); break;
        case 2: Tween::LocalRotate(objects[i], {0, 0, 90}, 20).SetEase(Ease::Linear); break;
        case 3: Tween::LocalMoveY(objects[i], 3, 20).SetEase(Ease::OutBounce); break;
      }
    }
    Tween::AdvanceAll(0);  // tweens created this frame start on the next
    World::Get().Step(1.0f / 60);
    state.ResumeTiming();
    for (int f = 0; f < frames; ++f) Tween::AdvanceAll(1.0f / 60);
  }
  state.counters["ns_per_tween_step"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * tweens * frames,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  World::Get().Reset();
}
BENCHMARK(BM_TweenStep)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
