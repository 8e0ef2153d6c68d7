// The soak test's twin: 200 orders of random outcome and machine in one headless process, as
// the soak test plays them; reports the peak resident memory over the run (target: at most
// 40 MB) and the resident memory after the 10th and the last order.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/Main.h"
#include "engine/platform/headless/Runner.h"
#include "engine/services/Log.h"
#include "game/Statics.h"
#include "game/autoplay/Bot.h"

namespace {
constexpr int kOrders = 200;

// VmHWM: the most this process has held resident, in kB.
long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void Soak(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  long at10 = 0, atEnd = 0;
  for (auto _ : state) {
    icestand::ResetStatics();  // as at app start
    icestand::autoplay::Options options;
    options.orders = kOrders;
    options.outcome = icestand::autoplay::Outcome::Random;
    options.machine = icestand::autoplay::kAnyMachine;
    options.seed = 2024;
    options.onOrder = [&](const icestand::autoplay::OrderReport& r) {
      if (r.number == 10) at10 = r.residentKb;
      if (r.number == kOrders) atEnd = r.residentKb;
    };
    engine::RunOptions run;
    run.seed = options.seed;
    run.collectTrace = false;
    run.maxSeconds = 400.0 * (kOrders + 1);
    icestand::autoplay::Bot bot(options);
    bot.Attach();
    engine::RunHeadless(run);
    if (bot.failed() || static_cast<int>(bot.orders().size()) != kOrders) {
      state.SkipWithError(("the bot did not play its orders: " + bot.failure()).c_str());
      break;
    }
  }
  state.counters["peak_rss_kB"] = static_cast<double>(PeakResidentKb());
  state.counters["rss_kB_order_10"] = static_cast<double>(at10);
  state.counters["rss_kB_order_200"] = static_cast<double>(atEnd);
}
}  // namespace

BENCHMARK(Soak)->Name("Soak200Orders")->Iterations(1)->Unit(benchmark::kSecond);
int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
