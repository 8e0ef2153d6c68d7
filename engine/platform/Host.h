#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Everything a run of the game starts from, parsed once (by the binary's flags or a test) and
// handed to the host. The window and the page use the first group; the headless runner all.
struct HostOptions {
  uint64_t seed = 1;
  std::string sceneDir;      // empty: DefaultSceneDir()
  std::string settingsJson;  // {"key": value, ...} overriding build settings
  std::string settingsName = "settings";
  std::string prefsFile;     // the preference store's file; empty: a fresh store in memory only
  bool showTouches = false;  // a ring where the pointer touches (for watching a bot play)
  bool botTouches = false;   // the window's pointer follows the bot's touches only
  std::string recordFile;    // the window and the page: the session written there, its trace beside it
  std::string replayFile;    // the window: this recording (any runner script) shown at real speed
  std::string replayText;

  // The headless runner: a fixed clock, a script of input, a trace.
  int fps = 60;
  std::string script;  // script text; empty: run until quit
  std::string scriptName = "script";
  std::string screenshotsDir;  // where relative `shot` files go
  std::string traceFile;       // JSON lines written as they happen (empty: none)
  bool collectTrace = true;    // also keep the trace in RunResult (off for long runs)
  double maxSeconds = 0;       // with no script: stop after this much game time (0: no cap; the window too)
  int screenWidth = 540, screenHeight = 960;  // the runner's screen in pixels (shots take its size)
};

// The ad backend (the platform's, else the test network) and the engine's subsystems in one
// ordered list, with the frame they make:
//   overlay: the test ad network's clock and taps (runs even while paused)
//   input:   pointer routing, then web requests' arrivals
//   the world's own: starts, updates, delayed calls, sequences, tweens
//   contacts: trigger contacts
//   end of frame: destruction, scene loads
// and on a world reset each drops its state. Called by the host at start-up, and by the
// programs that step a world without one (tests, benchmarks).
void InstallEnginePasses();

// One run of the game on any platform: the start-up sequence and the frame body, written once.
// The platform keeps its own loop (the desktop's, the browser's callback, the runner's clock)
// and calls Frame once per frame (the runner) or Advance with the real time passed (the window
// and the page).
class Host {
 public:
  explicit Host(HostOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The run's ground: the engine's passes, a fresh world, the seed and the settings. False after
  // an error line (bad settings).
  bool Configure();
  // Configures (unless done), opens the preferences, then reads the build list and loads its
  // first scene. False after an error line.
  bool Start();
  // One frame: the world steps by dt, then the platform draws it (if it draws).
  void Frame(float dt);
  // A frame with no draw (the page's last before it hides).
  void Step(float dt);
  // The live clock: the game always steps kLiveStep, so a recording replays the same frames; real
  // time only sets how many steps are due (after a stall at most kMostSteps: the game slows down
  // rather than leaping), then one draw.
  void Advance(double realSeconds);
  static constexpr float kLiveStep = 1.0f / 60;
  static constexpr int kMostSteps = 6;
  long steps() const { return steps_; }
  // The window was closed: the run is over, with nothing the game sees.
  void Close() { closed_ = true; }

  // The run ends when the game quits or a scene fails to load (then `failed`).
  bool over() const;
  bool failed() const { return sceneFailed_; }
  const HostOptions& options() const { return options_; }

  // What the platform adds to a frame: drawing and showing it (none headless), and keeping the
  // screen awake while the game does not allow it to sleep.
  std::function<void()> present;
  std::function<void(bool awake)> keepAwake;
  // Between opening the preferences and loading the first scene (a script's start, the session's
  // recorder); false ends the start-up, after an error line.
  std::function<bool()> beforeFirstScene;
  // Around every step: the live input handed to the engine, the session's recorder after it.
  std::function<void()> beforeStep, afterStep;

 private:
  HostOptions options_;
  bool configured_ = false;
  bool sceneFailed_ = false;
  bool sleepAllowed_ = true;
  bool closed_ = false;
  double due_ = 0;  // seconds of game time the real clock is ahead
  long steps_ = 0;
};

// Every key of a JSON object ({"key": value, ...}) becomes a build-setting override, its value as
// text; false after one error line starting "<name>: ".
bool ApplySettings(const std::string& text, const std::string& name);

// The window entry: the desktop window or the browser page, whichever the binary is built for.
int RunWindow(const HostOptions& options);
// The autoplay bot's touch through the window's own events, as a player's finger, and the window
// closed as by its close button.
void PushWindowTouch(Vec2 screen, bool held);
void CloseWindow();
// The platform's own readers, installed before the game runs in any mode (the browser's sprites).
void InstallPlatform();

}  // namespace engine
