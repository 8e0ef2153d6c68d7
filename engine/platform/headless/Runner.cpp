/*
 * Runs the game without a window on a fixed clock and returns an exit code and a trace.
 * RunHeadless resets the world, checks the options, configures the host, parses the script and
 * only then starts the session; ApplyScriptStart is hooked into that start through
 * beforeFirstScene. Afterwards either the script or a plain frame loop drives the session to its
 * end. A failed step on the way ends the run with code 2.
 */
#include "engine/platform/headless/Runner.h"

#include "engine/input/Input.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/platform/headless/RecordedWith.h"
#include "engine/platform/headless/Script.h"
#include "engine/platform/headless/Session.h"
#include "engine/platform/headless/TraceRecorder.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "engine/services/Prefs.h"
#include "engine/services/Random.h"
#include "engine/services/Screen.h"
#include "engine/services/WebRequest.h"

namespace engine {

namespace {

constexpr int kMaxScreenSide = 8192;
constexpr int kMaxFps = 1000;

int RunUntilQuit(Session& session, double maxSeconds) {
  // No limit is -1, which a frame count rising from 0 does not meet.
  long cap = maxSeconds > 0 ? session.FramesFor(maxSeconds) : -1;
  for (long frame = 0; !session.over() && frame != cap; ++frame) session.Frames(1);
  return session.failed() ? 2 : 0;
}

}  // namespace

bool ApplyScriptStart(const Script& script, const std::string& sceneDir) {
  const ScriptStart& start = script.start;
  // Checked first, so a refused recording leaves seed, settings, preferences and screen untouched.
  if (!CheckRecordedWith(start, script.name, sceneDir)) return false;
  // Without a seed command the seed from the options stays.
  if (start.seeded) Random::Seed(start.seed);
  for (auto& [key, value] : start.settings) App::OverrideSetting(key, value);
  for (auto& [key, value] : start.prefs) Prefs::Get().Preset(key, value);
  if (start.screenWidth > 0) Screen::SetSize(start.screenWidth, start.screenHeight);
  return true;
}

RunResult RunHeadless(const RunOptions& options) {
  // A fresh world first, so the last run's teardown stays out of this trace.
  World::Get().Reset();
  Screen::SetSize(options.screenWidth, options.screenHeight);
  // Web requests finish by the next frame, so a run's trace does not depend on the network's pace.
  WebRequest::SetSettled(true);
  RunResult result;
  TraceRecorder trace(options.traceFile, options.collectTrace ? &result.trace : nullptr);

  // An empty line means the failing call has already logged its own error.
  auto fail = [&](const std::string& line) {
    if (!line.empty()) Log::Error(line);
    result.exitCode = 2;
    return result;
  };
  if (!trace.ok()) return fail("Cannot write trace file " + options.traceFile);
  if (options.fps < 1 || options.fps > kMaxFps) return fail("fps must be between 1 and " + std::to_string(kMaxFps));
  if (options.screenWidth < 1 || options.screenHeight < 1 || options.screenWidth > kMaxScreenSide ||
      options.screenHeight > kMaxScreenSide)
    return fail("the screen must be between 1 and " + std::to_string(kMaxScreenSide) + " pixels a side");
  // Deterministic runs start from known preferences (the options' file or a fresh store in
  // memory), never from the player's own file.
  Session session(options);
  // Configuring here puts settings errors ahead of script errors; Host::Start then does not do it
  // again.
  if (!session.host().Configure()) return fail("");
  Script script;
  bool scripted = !options.script.empty();
  if (scripted && !ParseScript(options.script, options.scriptName, script)) return fail("");
  // Resolved the same way as in Host::Start, so the checksum covers the folder the scenes load
  // from.
  const std::string sceneDir = options.sceneDir.empty() ? DefaultSceneDir() : options.sceneDir;
  session.host().beforeFirstScene = [&] { return ApplyScriptStart(script, sceneDir); };

  if (!session.Start()) return fail("");
  result.exitCode = scripted ? RunScript(script, session, options.screenshotsDir)
                             : RunUntilQuit(session, options.maxSeconds);
  // Checked again because a write can fail during the run; this replaces the script's own exit
  // code.
  if (!trace.ok()) return fail("Cannot write trace file " + options.traceFile + ": the trace is incomplete");
  return result;
}

}  // namespace engine
