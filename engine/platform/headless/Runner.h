#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/platform/Host.h"

namespace engine {

// A headless run: the game from build index 0 on the fixed-step clock, driven by a script
// (or, with none, until the game quits), writing its trace. The runner's options are the host's.
using RunOptions = HostOptions;

struct RunResult {
  int exitCode = 0;  // 0, or 2 after one error line (bad script, settings or scene file)
  std::vector<nlohmann::json> trace;
};

RunResult RunHeadless(const RunOptions& options);

}  // namespace engine
