#include "engine/platform/headless/Runner.h"

#include "engine/core/FieldOverrides.h"
#include "engine/core/Input.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/platform/headless/Script.h"
#include "engine/platform/headless/Session.h"
#include "engine/platform/headless/TraceRecorder.h"
#include "engine/services/App.h"
#include "engine/services/JsonText.h"
#include "engine/services/Log.h"
#include "engine/services/Prefs.h"
#include "engine/services/Random.h"
#include "engine/services/WebRequest.h"

namespace engine {

namespace {

constexpr int kScreenWidth = 540, kScreenHeight = 960;
constexpr int kMaxFps = 1000;

int RunUntilQuit(Session& session, double maxSeconds) {
  long cap = maxSeconds > 0 ? session.FramesFor(maxSeconds) : -1;
  for (long frame = 0; !session.over() && frame != cap; ++frame) session.Frames(1);
  return session.failed() ? 2 : 0;
}

}  // namespace

bool ApplySettings(const std::string& text, const std::string& name) {
  if (text.empty()) return true;
  nlohmann::json doc;
  std::string error;
  if (!ParseJson(text, doc, error)) {
    Log::Error(name + ": " + error);
    return false;
  }
  if (!doc.is_object()) {
    Log::Error(name + ": expected an object of settings {\"key\": value}");
    return false;
  }
  for (auto& [key, value] : doc.items()) {
    std::string problem;
    if ((value.is_string() || value.is_boolean() || value.is_number()) && !CheckSetting(key, value, problem)) {
      // A typo must not pass unnoticed, nor stop the run: the entry is left out.
      Log::Error(name + ": setting \"" + Printable(key) + "\": " + problem + "; left out");
      continue;
    }
    if (value.is_string()) App::OverrideSetting(key, value.get<std::string>());
    else if (value.is_boolean() || value.is_number()) App::OverrideSetting(key, value.dump());
    else {
      Log::Error(name + ": /" + Printable(key) + ": expected a string, number or bool, got " + Excerpt(value));
      return false;
    }
  }
  return true;
}

RunResult RunHeadless(const RunOptions& options) {
  // A fresh world first, so the last run's teardown stays out of this trace.
  World::Get().Reset();
  Input::Reset();
  Screen::SetSize(kScreenWidth, kScreenHeight);
  Random::Seed(options.seed);
  App::ClearSettingOverrides();
  // Deterministic runs start from known preferences, never from the player's own file.
  Prefs::Get().Open(options.prefsFile);
  // Web requests finish by the next frame, so a run's trace does not depend on the network's pace.
  WebRequest::SetSettled(true);
  RunResult result;
  TraceRecorder trace(options.traceFile, options.collectTrace ? &result.trace : nullptr);

  auto fail = [&](const std::string& line) {
    if (!line.empty()) Log::Error(line);
    result.exitCode = 2;
    return result;
  };
  if (!trace.ok()) return fail("Cannot write trace file " + options.traceFile);
  if (options.fps < 1 || options.fps > kMaxFps) return fail("fps must be between 1 and " + std::to_string(kMaxFps));
  if (!ApplySettings(options.settingsJson, options.settingsName)) return fail("");
  Script script;
  bool scripted = !options.script.empty();
  if (scripted && !ParseScript(options.script, options.scriptName, script)) return fail("");

  Session session(options.fps);
  if (!session.Start(options.sceneDir.empty() ? DefaultSceneDir() : options.sceneDir)) return fail("");
  result.exitCode = scripted ? RunScript(script, session, options.screenshotsDir)
                             : RunUntilQuit(session, options.maxSeconds);
  if (!trace.ok()) return fail("Cannot write trace file " + options.traceFile + ": the trace is incomplete");
  return result;
}

}  // namespace engine
