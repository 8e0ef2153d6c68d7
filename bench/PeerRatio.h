// Benchmarks run beside a peer in one process: each pair runs in interleaved rounds (so a busy
// machine slows both alike) and the program prints the ratio of their median times.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Host.h"

namespace bench {

// Keeps each benchmark's time (the median over repetitions when there are some).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      bool aggregate = r.run_type == Run::RT_Aggregate;
      if (aggregate && r.aggregate_name != "median") continue;
      std::string name = r.benchmark_name();
      if (aggregate) {
        name = name.substr(0, name.rfind('_'));  // "X_median" → "X"
        medians_.insert(name);
      }
      if (aggregate || !medians_.count(name)) seconds[name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::set<std::string> medians_;
};

struct Ratio {
  std::string label, ours, peer;
  double target;
};

// Runs the benchmarks (6 interleaved rounds unless flags are given) and prints each ratio.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  std::vector<char*> args(argv, argv + argc);
  char rounds[] = "--benchmark_repetitions=6", mixed[] = "--benchmark_enable_random_interleaving=true",
       brief[] = "--benchmark_report_aggregates_only=true";
  if (argc == 1) args.insert(args.end(), {rounds, mixed, brief});
  int n = static_cast<int>(args.size());
  engine::InstallEnginePasses();
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Ratio& r : ratios) {
    double ours = reporter.seconds[r.ours], peer = reporter.seconds[r.peer];
    if (ours > 0 && peer > 0) std::printf("%s = %.3f (target <= %.1f)\n", r.label.c_str(), ours / peer, r.target);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
