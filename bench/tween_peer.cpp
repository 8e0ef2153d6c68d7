// Our tweens beside tweeny's: the same 10,000 tweens (move, scale, local rotate and local move
// along y, with the same eases and durations), each driving one object's position, scale or
// rotation, stepped over the same 600 frames. Prints ours / tweeny (target: at most 1.0).
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <variant>
#include <vector>

#include "PeerRatio.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
constexpr int kTweens = 10000, kFrames = 600;
constexpr float kDuration = 20, kStep = 1.0f / 60;

// The objects the tweens drive, under one parent, fresh for each round.
std::vector<Object*> Objects() {
  World::Get().Reset();
  Object* parent = CreateObject("parent");
  std::vector<Object*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(CreateObject("o", parent));
  return objects;
}

void Ours(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Object*> objects = Objects();
    for (int i = 0; i < kTweens; ++i) {
      switch (i % 4) {
        case 0: Tween::Move(objects[i], {5, 5, 0}, kDuration); break;
        case 1: Tween::Scale(objects[i], 2.0f, kDuration).SetEase(Ease::OutBack); break;
        case 2: Tween::LocalRotate(objects[i], {0, 0, 90}, kDuration).SetEase(Ease::Linear); break;
        case 3: Tween::LocalMoveY(objects[i], 3, kDuration).SetEase(Ease::OutBounce); break;
      }
    }
    World::Get().Step(kStep);  // tweens start on the frame after the one that made them
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) Tween::AdvanceAll(kStep);
  }
  World::Get().Reset();
}

// Tweeny's tweens read their start values when made; each frame steps every one and writes its
// value to its object, as a game using tweeny would.
struct Moving {
  Object* o;
  tweeny::tween<float, float, float> t;
};
struct Scaling {
  Object* o;
  tweeny::tween<float, float, float> t;
};
struct Turning {
  Object* o;
  tweeny::tween<float> t;
};
struct Rising {
  Object* o;
  tweeny::tween<float> t;
};
using PeerTween = std::variant<Moving, Scaling, Turning, Rising>;

void Tweeny(benchmark::State& state) {
  const int ms = static_cast<int>(kDuration * 1000);
  const float progress = kStep / kDuration;  // one frame
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Object*> objects = Objects();
    std::vector<PeerTween> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      Object* o = objects[i];
      switch (i % 4) {
        case 0: {
          Vec3 p = o->position();
          tweens.push_back(Moving{o, tweeny::from(p.x, p.y, p.z).to(5.f, 5.f, 0.f).during(ms).via(tweeny::easing::quadraticOut)});
          break;
        }
        case 1: {
          Vec3 s = o->localScale;
          tweens.push_back(Scaling{o, tweeny::from(s.x, s.y, s.z).to(2.f, 2.f, 2.f).during(ms).via(tweeny::easing::backOut)});
          break;
        }
        case 2: {
          float r = o->localRotation;
          tweens.push_back(Turning{o, tweeny::from(r).to(r + WrapDegrees(90 - r)).during(ms).via(tweeny::easing::linear)});
          break;
        }
        case 3:
          tweens.push_back(Rising{o, tweeny::from(o->localPosition.y).to(3.f).during(ms).via(tweeny::easing::bounceOut)});
          break;
      }
    }
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f)
      for (PeerTween& pt : tweens)
        std::visit(
            [&](auto& x) {
              using T = std::decay_t<decltype(x)>;
              const auto& v = x.t.step(progress);
              if constexpr (std::is_same_v<T, Moving>) x.o->SetPosition({v[0], v[1], v[2]});
              else if constexpr (std::is_same_v<T, Scaling>) x.o->localScale = {v[0], v[1], v[2]};
              else if constexpr (std::is_same_v<T, Turning>) x.o->localRotation = WrapDegrees(v);
              else x.o->localPosition.y = v;
            },
            pt);
  }
  World::Get().Reset();
}
}  // namespace

BENCHMARK(Ours)->Name("Tweens/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Tweeny)->Name("Tweens/tweeny")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"tweens ours / tweeny", "Tweens/ours", "Tweens/tweeny", 1.0}});
}
