#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// A headless run: the game from build index 0 on the fixed-step clock, driven by a script
// (or, with none, until the game quits), writing its trace.
struct RunOptions {
  uint64_t seed = 1;
  int fps = 60;
  std::string script;  // script text; empty: run until quit
  std::string scriptName = "script";
  std::string settingsJson;  // {"key": value, ...} overriding build settings
  std::string settingsName = "settings";
  std::string screenshotsDir;  // where relative `shot` files go
  std::string traceFile;       // JSON lines written as they happen (empty: none)
  std::string sceneDir;        // empty: DefaultSceneDir()
  std::string prefsFile;       // the preference store's file; empty: a fresh store in memory only
  bool collectTrace = true;    // also keep the trace in RunResult (off for long runs)
  double maxSeconds = 0;       // with no script: stop after this much game time (0: no cap)
};

struct RunResult {
  int exitCode = 0;  // 0, or 2 after one error line (bad script, settings or scene file)
  std::vector<nlohmann::json> trace;
};

RunResult RunHeadless(const RunOptions& options);

// Every key of a JSON object ({"key": value, ...}) becomes a build-setting override, its value as
// text; false after one error line starting "<name>: ".
bool ApplySettings(const std::string& text, const std::string& name);

}  // namespace engine
