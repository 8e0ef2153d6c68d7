// A benchmark program's start: the engine's passes installed as the host installs them, then
// the benchmarks the command line picks.
#pragma once
#include <benchmark/benchmark.h>

#include "engine/platform/Host.h"

namespace bench {

inline int RunBenchmarks(int argc, char** argv) {
  engine::InstallEnginePasses();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
