// One frame of a busy scene: 500 objects, 200 colliders, 300 running tweens.
#include <benchmark/benchmark.h>

#include "bench/Main.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/services/Random.h"

using namespace engine;

namespace {
class Spinner : public Component {
  ICE_COMPONENT(Spinner, Component)
 public:
  void Update() override { gameObject()->localRotation += 1; }
  static void Reflect(TypeBuilder<Spinner>&) {}
};
ICE_REGISTER(Spinner)

void BuildScene() {
  // The library may call a benchmark function several times while it settles on an iteration
  // count, so each call starts from an empty world and the same seed, which gives the same layout.
  World::Get().Reset();
  Random::Seed(7);
  Object* root = CreateObject("root");
  for (int i = 0; i < 500; ++i) {
    Object* o = CreateObject("o" + std::to_string(i), root);
    o->localPosition = {Random::Range(-2.8f, 2.8f), Random::Range(-5.0f, 5.0f), 0};
    // Every fifth object spins, 100 in all. Of the first 200, even ones are triggers; bodies go to
    // 1, 11, up to 191, which makes 20, all on solid boxes.
    if (i % 5 == 0) o->AddComponent<Spinner>();
    if (i < 200) {
      auto* box = o->AddComponent<BoxCollider2D>();
      box->size = {0.3f, 0.3f};
      box->isTrigger = i % 2 == 0;
      if (i % 10 == 1) o->AddComponent<Rigidbody2D>();
    }
    if (i >= 200) Tween::Move(o, {Random::Range(-2.8f, 2.8f), Random::Range(-5.0f, 5.0f), 0}, 1e6f);
  }
  // One step ahead of the clock keeps the new scene's first update out of the measured frames.
  World::Get().Step(1.0f / 60);
}
}  // namespace

static void BM_BusyFrame(benchmark::State& state) {
  BuildScene();
  for (auto _ : state) World::Get().Step(1.0f / 60);
  World::Get().Reset();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
