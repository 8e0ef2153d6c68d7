// The desktop window: SDL2's window, renderer, events and mixer around the host's frames.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/platform/Host.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/MixerAudio.h"
#include "engine/render/Renderer.h"
#include "engine/render/TouchMarker.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr double kMaxStep = 1.0 / 20;    // a long stall advances the game at most this much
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
}  // namespace

void InstallPlatform() {}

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

  EventPump events(w.window, w.renderer);
  events.UpdateScreenSize();
  int status = 0;
  {
    Renderer renderer(w.renderer);
    TouchMarker touches;
    float step = 0;
    host.present = [&] {
      if (options.showTouches) touches.Update(Input::pointerPosition(), Input::pointerHeld(), step);
      renderer.DrawFrame();
      if (options.showTouches) touches.Draw(w.renderer);
      SDL_RenderPresent(w.renderer);
    };
    if (!host.Start()) {
      status = 1;
    } else {
      host.keepAwake = [](bool awake) { awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); };
      const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
      Uint64 last = SDL_GetPerformanceCounter();
      while (events.Pump() && !App::quitRequested()) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = (now - last) / ticks;
        last = now;
        step = static_cast<float>(dt < kMaxStep ? dt : kMaxStep);
        host.Frame(step);
        double spent = (SDL_GetPerformanceCounter() - now) / ticks;
        if (spent < kFrameTime) SDL_Delay(static_cast<Uint32>((kFrameTime - spent) * 1000));
      }
    }
  }
  AudioBackend::Set(nullptr);
  audio.reset();
  return status;
}

}  // namespace engine
