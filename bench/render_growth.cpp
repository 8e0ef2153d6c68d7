// How a software-rendered frame (540 x 960, the window's format) grows with what it draws:
// upright sprites, turned sprites, chalk points (closed lines on a board, and a board with a
// line being drawn), particles. Each count runs through our renderer and, beside it, as the
// same draw calls replayed straight to SDL. At the end it prints, for each kind, the cost of
// one more item, the count at which a 60 Hz frame is full, and ours / replay at the largest
// count, and the largest count's frame against the frame without any (x base), so a change that
// breaks linear growth or the ratios shows.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FreshWorld.h"
#include "PeerRatio.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "tests/support/SoftwareWindow.h"

using namespace engine;

namespace {
constexpr int kWidth = 540, kHeight = 960, kFrames = 60, kRounds = 5;
constexpr int kPointsPerLine = 500;    // about eight seconds of drawing
// Frames before measuring: caches are made, and closed lines settle onto the board.
constexpr int kSettle = static_cast<int>(StrokePictures::kSettleFrames) + 3;
constexpr double kBudget = 1000.0 / 60;  // milliseconds a frame

enum class Kind { Upright, Turned, ClosedStroke, OpenStroke, Particles };
const char* Name(Kind k) {
  switch (k) {
    case Kind::Upright: return "UprightSprites";
    case Kind::Turned: return "TurnedSprites";
    case Kind::ClosedStroke: return "ClosedStrokePoints";
    case Kind::OpenStroke: return "OpenStrokePoints";
    case Kind::Particles: return "Particles";
  }
  return "";
}

const Sprite* MakeSprite(const std::string& key, int w, int h, uint8_t r, uint8_t g, uint8_t b, bool round) {
  static std::map<std::string, const Sprite*> made;
  if (const Sprite* s = made[key]) return s;
  auto s = std::make_unique<Sprite>();
  s->key = s->name = key;
  s->width = w, s->height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
      bool in = !round || dx * dx + dy * dy < 1;
      s->rgba.insert(s->rgba.end(), {r, g, b, uint8_t(in ? 255 : 0)});
    }
  return made[key] = Assets::Get().AddSprite(std::move(s));
}

// A world of `n` items of one kind, in the view of a 5-unit camera (96 pixels a unit).
struct Scene {
  LineRenderer* open = nullptr;  // the line being drawn
  int openPoints = 0;
  Vec2 pen;

  Scene(Kind kind, int n) {
    bench::FreshWorldWithCamera();
    switch (kind) {
      case Kind::Upright:
      case Kind::Turned: {
        const Sprite* ball[4];
        for (int k = 0; k < 4; ++k)
          ball[k] = MakeSprite("bench/ball_" + std::to_string(k), 80, 80, uint8_t(50 * k), 160, 200, true);
        for (int i = 0; i < n; ++i) {
          Object* o = CreateObject("s" + std::to_string(i));
          o->localPosition = {Random::Range(-2.4f, 2.4f), Random::Range(-4.4f, 4.4f), 0};
          if (kind == Kind::Turned) o->localRotation = Random::Range(5.0f, 355.0f);
          auto* r = o->AddComponent<SpriteRenderer>();
          r->sprite = ball[i % 4];
          r->sortingOrder = i;
        }
        break;
      }
      case Kind::ClosedStroke:
      case Kind::OpenStroke: {
        Object* board = CreateObject("Board");
        auto* r = board->AddComponent<SpriteRenderer>();
        r->sprite = MakeSprite("bench/board", 480, 640, 40, 70, 55, false);
        r->sortingOrder = 150;
        for (int left = n; left > 0; left -= kPointsPerLine) Line(std::min(left, kPointsPerLine));
        if (kind == Kind::OpenStroke) open = Line(1);
        break;
      }
      case Kind::Particles: {
        auto* p = CreateObject("Sparks")->AddComponent<ParticleSystem>();
        p->burst = n;
        p->duration = p->startLifetime = 1e6f;
        p->speed = 0.5f;
        p->Play();
        break;
      }
    }
    World::Get().Step(1.0f / 60);
  }

  // A chalk scribble on the board (the shop's chalk: its colour, widths and order).
  LineRenderer* Line(int points) {
    auto* l = CreateObject("Chalk")->AddComponent<LineRenderer>();
    l->color = {0.957f, 0.945f, 0.91f, 1};
    l->startWidth = 0.09f, l->endWidth = 0.07f;
    l->sortingOrder = 152;
    pen = {Random::Range(-1.5f, 1.5f), Random::Range(-2.0f, 2.0f)};
    for (int i = 0; i < points; ++i) l->positions.push_back(Next());
    return l;
  }
  // A finger's next point: a step of about three pixels, wandering, kept on the board.
  Vec3 Next() {
    float a = Random::Range(0.0f, 6.2832f);
    pen = pen + Vec2{std::cos(a), std::sin(a)} * 0.03f;
    pen.x = std::clamp(pen.x, -2.2f, 2.2f), pen.y = std::clamp(pen.y, -2.8f, 2.8f);
    return {pen.x, pen.y, 0};
  }
  // The open line takes a point a frame, and starts again after ten seconds.
  void Draw() {
    if (!open) return;
    if (++openPoints > 600) {
      open->positions.resize(1);
      openPoints = 0;
    }
    open->positions.push_back(Next());
  }
};

void Ours(benchmark::State& state, Kind kind) {
  Scene scene(kind, static_cast<int>(state.range(0)));
  SoftwareWindow target(kWidth, kHeight);
  Renderer renderer(target.sdl);
  for (int i = 0; i < kSettle; ++i) renderer.DrawFrame();  // caches settle, as in a running window
  for (auto _ : state) {
    scene.Draw();
    renderer.DrawFrame();
    SDL_RenderFlush(target.sdl);
  }
}

// Our renderer's calls of one settled frame, sent again straight to SDL (the clear included).
void Replay(benchmark::State& state, Kind kind) {
  Scene scene(kind, static_cast<int>(state.range(0)));
  SoftwareWindow target(kWidth, kHeight);
  Renderer renderer(target.sdl);
  for (int i = 0; i < kSettle; ++i) renderer.DrawFrame();
  std::vector<Batch::Call> calls;
  renderer.RecordCalls(&calls);
  scene.Draw();
  renderer.DrawFrame();
  renderer.RecordCalls(nullptr);
  for (auto _ : state) {
    SDL_SetRenderDrawBlendMode(target.sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target.sdl, 26, 26, 31, 255);
    SDL_RenderClear(target.sdl);
    SDL_SetRenderDrawBlendMode(target.sdl, SDL_BLENDMODE_BLEND);
    for (const Batch::Call& c : calls) {
      SDL_RenderSetClipRect(target.sdl, c.clip ? &*c.clip : nullptr);
      SDL_RenderGeometry(target.sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                         c.indices.data(), static_cast<int>(c.indices.size()));
    }
    SDL_RenderFlush(target.sdl);
  }
}

struct Series {
  Kind kind;
  std::vector<int64_t> counts;
};
const std::vector<Series> kSeries = {
    {Kind::Upright, {0, 100, 400}},
    {Kind::Turned, {0, 25, 100}},
    {Kind::ClosedStroke, {0, 2000, 10000}},
    {Kind::OpenStroke, {0, 2000, 10000}},
    {Kind::Particles, {0, 250, 1000}},
};

std::string Key(const char* side, Kind kind, int64_t n) {
  return std::string(side) + "/" + Name(kind) + "/" + std::to_string(n) + "/iterations:" + std::to_string(kFrames) +
         "/repeats:" + std::to_string(kRounds);
}
}  // namespace

int main(int argc, char** argv) {
  for (const Series& s : kSeries)
    for (int64_t n : s.counts) {
      for (auto [side, fn] : {std::pair{"Ours", &Ours}, std::pair{"Replay", &Replay}}) {
        Kind kind = s.kind;
        benchmark::RegisterBenchmark((std::string(side) + "/" + Name(kind)).c_str(),
                                     [fn, kind](benchmark::State& st) { fn(st, kind); })
            ->Arg(n)
            ->Iterations(kFrames)
            ->Repetitions(kRounds)
            ->Unit(benchmark::kMillisecond);
      }
    }
  std::vector<char*> args(argv, argv + argc);
  char mixed[] = "--benchmark_enable_random_interleaving=true", brief[] = "--benchmark_report_aggregates_only=true";
  if (argc == 1) args.insert(args.end(), {mixed, brief});
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  bench::RatioReporter reporter;  // times in milliseconds
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("%-20s %10s %10s %12s %14s %12s %10s\n", "item", "base ms", "us / item", "full frame at", "largest count",
              "ours / replay", "x base");
  for (const Series& s : kSeries) {
    double base = reporter.seconds[Key("Ours", s.kind, s.counts.front())];
    int64_t most = s.counts.back();
    double top = reporter.seconds[Key("Ours", s.kind, most)], peer = reporter.seconds[Key("Replay", s.kind, most)];
    if (base <= 0 || top <= 0) continue;
    double perItem = (top - base) / static_cast<double>(most - s.counts.front());
    double fullAt = perItem > 0 ? (kBudget - base) / perItem : 0;
    std::printf("%-20s %10.2f %10.2f %12.0f %10lld: %5.2f ms %8.2f %10.2f\n", Name(s.kind), base, perItem * 1e3, fullAt,
                static_cast<long long>(most), top, peer > 0 ? top / peer : 0, top / base);
  }
  benchmark::Shutdown();
  return 0;
}
