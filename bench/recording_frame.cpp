// What recording a session costs a frame: the live input's hand-over (the pointer through the
// script's world units and back) and the recording's line, written to a file as it comes. Beside
// it, the same frame's game update alone (the menu's intro), for scale.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "PlayedMoment.h"
#include "engine/core/SceneFile.h"
#include "engine/platform/recording/LiveInput.h"
#include "engine/platform/recording/Recording.h"

namespace {
using bench::Moment;
using bench::PlayedMoment;

const Moment kMenu{"menu", nullptr, "mainMenu", 1.0};

std::string TempFile() {
  char path[] = "/tmp/icestand-recording-bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  return path;
}

// A drag under way: a new pointer position every frame, so every frame writes a line.
void Dragging(benchmark::State& state) {
  PlayedMoment game(kMenu);
  if (!game.reached()) return state.SkipWithError("the moment never came");
  std::string file = TempFile();
  engine::Recording recording(1, engine::DefaultSceneDir());
  recording.ToFile(file);
  engine::LiveInput input;
  input.Pointer({100, 200}, true);
  input.Deliver();
  float x = 100;
  for (auto _ : state) {
    x = x > 400 ? 100 : x + 1.5f;
    input.Pointer({x, 200 + x / 3}, true);
    recording.Frame(input.Deliver());
  }
  std::remove(file.c_str());
}
BENCHMARK(Dragging);

// No input: the frame only counts towards the next `frames N`.
void Idle(benchmark::State& state) {
  std::string file = TempFile();
  engine::Recording recording(1, engine::DefaultSceneDir());
  recording.ToFile(file);
  engine::LiveInput input;
  for (auto _ : state) recording.Frame(input.Deliver());
  std::remove(file.c_str());
}
BENCHMARK(Idle);

// The game's own frame at the same moment, for scale.
void GameFrame(benchmark::State& state) {
  PlayedMoment game(kMenu);
  if (!game.reached()) return state.SkipWithError("the moment never came");
  for (auto _ : state) game.Frame();
}
BENCHMARK(GameFrame);

}  // namespace

BENCHMARK_MAIN();
