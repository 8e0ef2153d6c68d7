// Headless autoplay speed: game seconds played per CPU second (the simulated speed-up), and the
// CPU time of one whole order, from one order's result to the next (target: at most 0.2 s).
// Each run is the game from the splash through 10 orders of random outcome and machine.
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/Main.h"
#include "engine/core/World.h"
#include "engine/platform/headless/Runner.h"
#include "engine/services/Log.h"
#include "game/Statics.h"
#include "game/autoplay/Bot.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void AutoplayOrders(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const int orders = static_cast<int>(state.range(0));
  double gameSeconds = 0, cpuSeconds = 0, orderCpu = 0;
  int timedOrders = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    icestand::ResetStatics();  // as at app start
    icestand::autoplay::Options options;
    options.orders = orders;
    options.outcome = icestand::autoplay::Outcome::Random;
    options.seed = seed++;
    double firstResult = 0, lastResult = 0;
    options.onOrder = [&](const icestand::autoplay::OrderReport& r) {
      lastResult = CpuSeconds();
      if (r.number == 1) firstResult = lastResult;
    };
    engine::RunOptions run;
    run.seed = options.seed;
    run.collectTrace = false;
    double began = CpuSeconds();
    icestand::autoplay::Bot bot(options);
    bot.Attach();
    engine::RunHeadless(run);
    cpuSeconds += CpuSeconds() - began;
    if (bot.failed() || static_cast<int>(bot.orders().size()) != orders) {
      state.SkipWithError(("the bot did not play its orders: " + bot.failure()).c_str());
      break;
    }
    gameSeconds += engine::World::Get().preciseTime();
    orderCpu += lastResult - firstResult;
    timedOrders += orders - 1;
  }
  state.counters["game_s_per_cpu_s"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
  state.counters["cpu_s_per_order"] = timedOrders > 0 ? orderCpu / timedOrders : 0;
}

}  // namespace

BENCHMARK(AutoplayOrders)->Name("AutoplayOrders")->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
