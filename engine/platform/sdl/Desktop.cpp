// The desktop window: SDL2's window, renderer, events and mixer around the host's frames.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/core/SceneFile.h"
#include "engine/platform/Host.h"
#include "engine/platform/headless/Runner.h"
#include "engine/platform/headless/Script.h"
#include "engine/platform/headless/Session.h"
#include "engine/platform/recording/LiveInput.h"
#include "engine/platform/recording/SessionRecorder.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/MixerAudio.h"
#include "engine/render/Renderer.h"
#include "engine/render/TouchMarker.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr double kFrameTime = 1.0 / 60;  // pace when the display gives no vsync

int NoDisplay(const std::string& why) {
  std::fprintf(stderr, "icestand: no display (%s); run without a window with `icestand --headless`\n", why.c_str());
  return 1;
}

void OpenInBrowser(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Cannot open " + url + ": " + SDL_GetError());
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// SDL's software renderer, presenting through the window's plain framebuffer: SDL would
// otherwise copy each frame into a texture of an accelerated renderer to show it, which without
// a GPU is a software GL (several times the CPU and memory). A GPU renderer only when the player
// names one (SDL_RENDER_DRIVER, e.g. opengl), or when the software one cannot be made.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool gpu = driver && *driver && SDL_strcasecmp(driver, "software") != 0;
  SDL_Renderer* renderer = nullptr;
  if (!gpu) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer && gpu) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}
// Sleeps what is left of a frame's time since `start`.
void Pace(Uint64 start) {
  double spent = (SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < kFrameTime) SDL_Delay(static_cast<Uint32>((kFrameTime - spent) * 1000));
}

// A recording (or any runner script) in the window at real speed, with the touch marker: the
// runner plays it on its fixed step, and each of its frames is drawn and shown in its time.
int Replay(Window& w, EventPump& events, LiveInput& ignored, const HostOptions& options) {
  Script script;
  if (!ParseScript(options.replayText, options.replayFile, script)) return 2;
  HostOptions replay = options;
  replay.prefsFile.clear();  // a replay starts from the recording's preferences, not the player's
  replay.fps = 60;
  Session session(replay);
  if (!session.host().Configure()) return 2;
  const std::string sceneDir = replay.sceneDir.empty() ? DefaultSceneDir() : replay.sceneDir;
  session.host().beforeFirstScene = [&] {
    if (!ApplyScriptStart(script, sceneDir)) return false;
    if (script.start.screenWidth > 0) {
      SDL_SetWindowSize(w.window, script.start.screenWidth, script.start.screenHeight);
      events.UpdateScreenSize();
    }
    return true;
  };
  Renderer renderer(w.renderer);
  TouchMarker touches;
  Uint64 frameStart = SDL_GetPerformanceCounter();
  session.host().present = [&] {
    if (!events.Pump()) session.host().Close();
    ignored = LiveInput{};  // the player's own input plays no part
    touches.Update(Input::pointerPosition(), Input::pointerHeld(), 1.0f / 60);
    renderer.DrawFrame();
    touches.Draw(w.renderer);
    SDL_RenderPresent(w.renderer);
    Pace(frameStart);
    frameStart = SDL_GetPerformanceCounter();
  };
  if (!session.Start()) return 1;
  return RunScript(script, session, "");
}
}  // namespace

void InstallPlatform() {}

void PushWindowTouch(Vec2 screen, bool held) { EventPump::PushBotTouch(screen, held); }
void CloseWindow() { EventPump::PushClose(); }

int RunWindow(const HostOptions& options) {
  Host host(options);
  if (!host.Configure()) return 2;  // bad settings: told before any window opens
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return NoDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return NoDisplay(SDL_GetError());

  Window w;
  w.window = SDL_CreateWindow("icestand", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                              kWindowHeight, SDL_WINDOW_RESIZABLE);
  if (!w.window) return NoDisplay(SDL_GetError());
  w.renderer = CreateRenderer(w.window);
  if (!w.renderer) {
    std::fprintf(stderr, "icestand: cannot draw into the window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetWindowMinimumSize(w.window, 90, 160);
  SDL_DisableScreenSaver();
  App::SetUrlOpener(OpenInBrowser);

  std::unique_ptr<MixerAudio> audio = MixerAudio::Open();
  AudioBackend::Set(audio.get());

  LiveInput input;
  EventPump events(w.window, w.renderer, input);
  events.SetBotOnly(options.botTouches);
  events.UpdateScreenSize();
  int status = 0;
  if (!options.replayFile.empty()) {
    status = Replay(w, events, input, options);
  } else {
    Renderer renderer(w.renderer);
    TouchMarker touches;
    // The session is kept as it is played: to the recording file, or in the ring in memory.
    std::unique_ptr<SessionRecorder> recorder;
    host.beforeFirstScene = [&] {
      recorder = std::make_unique<SessionRecorder>(options.seed, options.sceneDir.empty() ? DefaultSceneDir() : options.sceneDir);
      events.onSaveKey = [&recorder] { recorder->SaveRing(); };
      return options.recordFile.empty() || recorder->RecordTo(options.recordFile);
    };
    const long lastStep = options.maxSeconds > 0 ? std::lround(options.maxSeconds / Host::kLiveStep) : -1;
    std::string command;
    host.beforeStep = [&] {
      if (!events.Pump()) host.Close();
      command = input.Deliver();
    };
    host.afterStep = [&] {
      recorder->Frame(command);
      if (recorder->frames() == lastStep) host.Close();
      if (options.showTouches) touches.Update(Input::pointerPosition(), Input::pointerHeld(), Host::kLiveStep);
    };
    host.present = [&] {
      renderer.DrawFrame();
      if (options.showTouches) touches.Draw(w.renderer);
      SDL_RenderPresent(w.renderer);
    };
    if (!host.Start()) {
      status = recorder && !options.recordFile.empty() && !recorder->recordingToFile() ? 2 : 1;
    } else {
      host.keepAwake = [](bool awake) { awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); };
      const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
      Uint64 last = SDL_GetPerformanceCounter();
      while (!host.over()) {
        Uint64 now = SDL_GetPerformanceCounter();
        host.Advance((now - last) / ticks);
        last = now;
        Pace(now);
      }
    }
    events.onSaveKey = nullptr;
  }
  AudioBackend::Set(nullptr);
  audio.reset();
  return status;
}

}  // namespace engine
