#pragma once
#include <cstdint>
#include <functional>
#include <string>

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

  // The headless runner: a fixed clock, a script of input, a trace.
  int fps = 60;
  std::string script;  // script text; empty: run until quit
  std::string scriptName = "script";
  std::string screenshotsDir;  // where relative `shot` files go
  std::string traceFile;       // JSON lines written as they happen (empty: none)
  bool collectTrace = true;    // also keep the trace in RunResult (off for long runs)
  double maxSeconds = 0;       // with no script: stop after this much game time (0: no cap)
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
// and calls Frame once per frame.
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

  // The run ends when the game quits or a scene fails to load (then `failed`).
  bool over() const;
  bool failed() const { return sceneFailed_; }
  const HostOptions& options() const { return options_; }

  // What the platform adds to a frame: drawing and showing it (none headless), and keeping the
  // screen awake while the game does not allow it to sleep.
  std::function<void()> present;
  std::function<void(bool awake)> keepAwake;

 private:
  HostOptions options_;
  bool configured_ = false;
  bool sceneFailed_ = false;
  bool sleepAllowed_ = true;
};

// Every key of a JSON object ({"key": value, ...}) becomes a build-setting override, its value as
// text; false after one error line starting "<name>: ".
bool ApplySettings(const std::string& text, const std::string& name);

// The window entry: the desktop window or the browser page, whichever the binary is built for.
int RunWindow(const HostOptions& options);
// The platform's own readers, installed before the game runs in any mode (the browser's sprites).
void InstallPlatform();

}  // namespace engine
