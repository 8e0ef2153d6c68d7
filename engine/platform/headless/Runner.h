#pragma once
#include <nlohmann/json.hpp>
#include <string>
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

struct Script;
// What a script's start commands fix, once the preferences are open and before the first scene:
// a recording made with another version or other scenes is refused (false after one error line);
// then its seed, settings, starting preferences and screen size.
bool ApplyScriptStart(const Script& script, const std::string& sceneDir);

}  // namespace engine
