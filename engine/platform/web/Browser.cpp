// The web backend: the same SDL window, events and mixer as the desktop, but the browser owns
// the frame loop and calls Frame() once per display frame. The page (web/page.js) turns the
// query into arguments, decodes the SVG sprites before main and keeps the data folder in the
// browser's persistent file system.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/platform/Host.h"
#include "engine/platform/headless/Targets.h"
#include "engine/platform/recording/LiveInput.h"
#include "engine/platform/recording/SessionRecorder.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/MixerAudio.h"
#include "engine/platform/web/BrowserPictures.h"
#include "engine/platform/web/PageAdNetwork.h"
#include "engine/render/Renderer.h"
#include "engine/render/TouchMarker.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "engine/services/Prefs.h"
#include "engine/services/Trace.h"
#include "engine/ui/Image.h"
#include "engine/view/Camera.h"

// clang-format off
EM_JS(int, JsRasterizeSprite, (const char* key, double scale, int* width, int* height, unsigned char** pixels), {
  return Module.icestandRasterize(UTF8ToString(key), scale, width, height, pixels);
});
EM_JS(char*, JsQuerySettings, (), {
  const text = JSON.stringify(Module.icestandSettings || {});
  const size = lengthBytesUTF8(text) + 1, ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
EM_JS(int, JsTraceWanted, (), { return Module.icestandTrace ? 1 : 0; });
EM_JS(void, JsWakeLock, (int on), { Module.icestandWakeLock(!!on); });
EM_JS(void, JsSyncFiles, (), { Module.icestandSyncFiles(); });
EM_JS(void, JsFirstFrame, (), {
  performance.mark('icestand-first-frame');
  Module.icestandFirstFrame();
});
EM_JS(void, JsStarted, (), { Module.icestandStarted(); });
EM_JS(int, JsSpritesReady, (), { return Module.icestandSpritesReady() ? 1 : 0; });
EM_JS(void, JsMark, (const char* name), { performance.mark(UTF8ToString(name)); });
EM_JS(void, JsQuitPage, (), { Module.icestandQuitPage(); });
// The canvas's WebGL context keeps its pixels from frame to frame, so a frame draws only what
// changed; whether the context it got does.
EM_JS(void, JsKeepCanvasPixels, (), {
  const canvas = Module.canvas, get = canvas.getContext.bind(canvas);
  canvas.getContext = (type, attributes) =>
    get(type, /^webgl/.test(type) ? Object.assign({}, attributes, { preserveDrawingBuffer: true }) : attributes);
});
EM_JS(int, JsCanvasKeepsPixels, (), {
  const gl = typeof GLctx !== 'undefined' ? GLctx : null;
  return gl && gl.getContextAttributes().preserveDrawingBuffer ? 1 : 0;
});
EM_JS(void, JsOpenUrl, (const char* url), { Module.icestandOpenUrl(UTF8ToString(url)); });
// clang-format on

namespace engine {

namespace {
constexpr int kDesignHeight = 960;    // the screen height the sprites are drawn for at scale 1
constexpr double kMaxSpriteScale = 3;

// Sprites from the SVG sources, drawn at the screen's density: scale 1 on the design screen
// (540 x 960, as the headless runner uses), more on denser screens; world sizes stay the same.
// First asked for its size alone; its pixels are drawn, at that size, when they are needed.
bool RasterizeSprite(const std::string& key, Sprite& out) {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  double viewHeight = std::min(h, w * 16.0f / 9.0f);
  double scale = std::clamp(viewHeight / kDesignHeight, 1.0, kMaxSpriteScale);
  if (out.width <= 0 || out.height <= 0) {
    if (!JsRasterizeSprite(key.c_str(), scale, &out.width, &out.height, nullptr)) return false;
    out.pixelsPerUnit = static_cast<float>(100 * scale);
    return true;
  }
  unsigned char* pixels = nullptr;
  int width = out.width, height = out.height;
  if (!JsRasterizeSprite(key.c_str(), scale, &width, &height, &pixels)) return false;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  std::free(pixels);
  return true;
}

// The page's query keys that are not flags (texts, as {"key": "value", ...}): build-setting overrides.
std::string QuerySettings() {
  char* text = JsQuerySettings();
  std::string settings = text;
  std::free(text);
  return settings;
}

struct Page {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<MixerAudio> audio;
  LiveInput input;
  std::unique_ptr<EventPump> events;
  std::unique_ptr<SessionRecorder> recorder;  // the session: to a recording, or the ring in memory
  std::string command;                        // the step's input, as LiveInput delivered it
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<TouchMarker> touches;  // where the bot touches, when it plays in the page
  std::unique_ptr<Host> host;
  double lastMs = 0;
  bool awake = false;
  bool hidden = false;
  bool drawn = false;
  long long prefsStamp = -1;
};
Page* page = nullptr;

// The data folder lives in the browser's file system: after every write of the preference file
// (temp file and rename, so either the old or the new one) the folder is synced to storage.
// Each write renames a new file into place, so a new inode tells a write happened.
long long StampOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_ino);
}
long long PrefsStamp() { return StampOf(Prefs::Get().path()); }

void SyncIfWritten() {
  long long stamp = PrefsStamp();
  if (page && stamp == page->prefsStamp) return;
  if (page) page->prefsStamp = stamp;
  JsSyncFiles();
}

void Leave() {
  emscripten_cancel_main_loop();
  SyncIfWritten();
  JsWakeLock(0);
  page->host.reset();
  page->recorder.reset();
  page->touches.reset();
  page->renderer.reset();
  AudioBackend::Set(nullptr);
  page->audio.reset();
  JsQuitPage();
}

void Draw() {
  std::function<void(Batch&)> touches;
  if (page->touches)
    touches = [](Batch& batch) {
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(page->sdlRenderer, &w, &h);
      page->touches->Draw(batch, h);
    };
  page->renderer->DrawFrame(touches);
}

void Frame() {
  if (page->hidden) return;  // paused, even where the browser keeps calling a hidden page
  if (!page->events->Pump() || App::quitRequested()) return Leave();
  double now = emscripten_get_now();
  page->host->Advance((now - page->lastMs) / 1000.0);
  page->lastMs = now;
  if (!page->drawn) JsFirstFrame();  // for load-time measurements
  page->drawn = true;
  SyncIfWritten();
  if (App::quitRequested()) Leave();
}
}  // namespace

// Before main, in either mode, so the headless runner in the page reads sprites the same way.
void InstallPlatform() {
  Assets::Get().SetSpriteReader(RasterizeSprite);
  InstallBrowserPictures();
}

void PushWindowTouch(Vec2 screen, bool held) { EventPump::PushBotTouch(screen, held); }
void CloseWindow() { EventPump::PushClose(); }

int RunWindow(const HostOptions& options) {
  HostOptions live = options;
  if (live.settingsJson.empty()) live.settingsJson = QuerySettings(), live.settingsName = "the page's query";
  auto host = std::make_unique<Host>(live);
  if (!host->Configure()) return 2;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Cannot start the page's video: ") + SDL_GetError());
    return 1;
  }
  // `?trace`: the live game's trace events as JSON lines on the console, as the runner writes them.
  auto toConsole = [](const nlohmann::json& event) { std::printf("%s\n", event.dump().c_str()); };
  if (JsTraceWanted()) Trace::SetSink(toConsole);
  JsMark("icestand-main");
  page = new Page;  // lives as long as the page
  // The page decodes most sprites after main: a scene load waits for them.
  World::Get().loadGate = [] { return JsSpritesReady() != 0; };
  // The page sizes the canvas (the whole screen); SDL follows it at the device's density.
  // A window size unlike the canvas's CSS size tells SDL the page sizes it.
  page->window = SDL_CreateWindow("icestand", 0, 0, 1, 1, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  JsKeepCanvasPixels();
  if (page->window) page->sdlRenderer = SDL_CreateRenderer(page->window, -1, SDL_RENDERER_ACCELERATED);
  if (page->window && !page->sdlRenderer)
    page->sdlRenderer = SDL_CreateRenderer(page->window, -1, SDL_RENDERER_SOFTWARE);
  if (!page->sdlRenderer) {
    Log::Error(std::string("Cannot draw into the page: ") + SDL_GetError());
    return 1;
  }
  App::SetUrlOpener([](const std::string& url) { JsOpenUrl(url.c_str()); });
  ads::InstallPageAdNetwork();  // the build's own ads; else the test network
  page->audio = MixerAudio::Open();
  AudioBackend::Set(page->audio.get());
  page->events = std::make_unique<EventPump>(page->window, page->sdlRenderer, page->input);
  page->events->UpdateScreenSize();
  page->renderer = std::make_unique<Renderer>(page->sdlRenderer);
  page->renderer->KeepPixels(JsCanvasKeepsPixels() != 0);
  if (options.showTouches) page->touches = std::make_unique<TouchMarker>();
  page->host = std::move(host);
  page->host->keepAwake = [](bool awake) { JsWakeLock(page->awake = awake); };
  page->host->beforeFirstScene = [record = live.recordFile, seed = live.seed, toConsole] {
    page->recorder = std::make_unique<SessionRecorder>(seed, DefaultSceneDir());
    page->recorder->onSaved = [] { JsSyncFiles(); };
    if (record.empty()) return true;
    // `?record`: into the page's store (page.js names the file).
    mkdir(std::filesystem::path(record).parent_path().c_str(), 0700);
    std::function<void(const nlohmann::json&)> alsoTo;
    if (JsTraceWanted()) alsoTo = toConsole;
    return page->recorder->RecordTo(record, alsoTo);
  };
  page->host->beforeStep = [] { page->command = page->input.Deliver(); };
  page->host->afterStep = [] {
    page->recorder->Frame(page->command);
    if (page->touches) page->touches->Update(Input::pointerPosition(), Input::pointerHeld(), Host::kLiveStep);
  };
  page->host->present = [] {
    if (!page->drawn) JsMark("icestand-first-step");
    Draw();
    SDL_RenderPresent(page->sdlRenderer);
  };
  page->prefsStamp = StampOf(live.prefsFile);
  JsMark("icestand-window");  // load-time marks, read by web/bench/load.mjs
  if (!page->host->Start()) return 1;
  JsMark("icestand-first-scene");
  page->lastMs = emscripten_get_now();
  JsStarted();  // the page sends the safe-area insets and whether it is held sideways
  // The browser calls Frame from here on; main's frame (and whatever its callers keep on the
  // stack, such as the autoplay bot) stays in place, as the loop never returns.
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}

}  // namespace engine

// Called by the page: the preference store (for the page's own settings and its tests), the
// Android back gesture (a history entry) and the page hidden or shown.
extern "C" {
EMSCRIPTEN_KEEPALIVE int icestand_web_pref_get(const char* key, int fallback) {
  return engine::Prefs::Get().GetInt(key, fallback);
}
EMSCRIPTEN_KEEPALIVE void icestand_web_pref_set(const char* key, int value) {
  engine::Prefs::Get().SetInt(key, value);
  engine::SyncIfWritten();
}
EMSCRIPTEN_KEEPALIVE void icestand_web_back() {
  if (engine::page) engine::page->input.Back();
}
// The input kept in memory written out as a recording (the settings panel's hidden control, or
// the page's own): its path in the page's store, "" when nothing was written.
EMSCRIPTEN_KEEPALIVE const char* icestand_web_save_ring() {
  static std::string path;
  path = engine::page && engine::page->recorder ? engine::page->recorder->SaveRing() : "";
  return path.c_str();
}
// The screen's safe-area insets, in canvas pixels.
EMSCRIPTEN_KEEPALIVE void icestand_web_insets(float top, float right, float bottom, float left) {
  engine::Screen::SetSafeInsets({top, right, bottom, left});
}
// For the page's tests: the frame shown drawn again whole (the world stands still meanwhile).
EMSCRIPTEN_KEEPALIVE void icestand_web_draw_whole() {
  if (!engine::page || !engine::page->renderer) return;
  engine::page->renderer->DrawWhole();
  engine::Draw();
  SDL_RenderPresent(engine::page->sdlRenderer);
}
// For the page's tests: the game's clock (a paused game's stands still), and where a world point
// shows on the canvas (pixels from its top left corner, through the main camera).
EMSCRIPTEN_KEEPALIVE double icestand_web_game_seconds() { return engine::World::Get().time(); }
// The rectangle a runner target (`@Canvas/Home`, `@B_GamePlay.G_items[0]`) covers on the canvas,
// in pixels from its top left: its image, else the sprites of it and its children (what the
// player sees of it), else its collider, else its position. Also the height of the banner's
// strip at the bottom. 0 when the target is unknown or not shown.
EMSCRIPTEN_KEEPALIVE int icestand_web_target_rect(const char* text, float* out) {
  engine::Target target;
  std::string why;
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !engine::ResolveTarget(text, target, why) || !target.object || !target.object->activeInHierarchy()) return 0;
  std::vector<engine::Vec2> outline;
  if (auto* image = target.object->GetComponent<engine::Image>()) {
    engine::Affine m = target.object->WorldMatrix();
    float w = image->size.x / 2, h = image->size.y / 2;
    for (engine::Vec2 c : {engine::Vec2{-w, -h}, {w, -h}, {w, h}, {-w, h}}) outline.push_back(m.Apply(c));
  } else {
    std::function<void(const engine::Object&)> sprites = [&](const engine::Object& o) {
      if (!o.activeInHierarchy()) return;
      for (auto* r : o.GetComponents<engine::SpriteRenderer>()) {
        if (!r->enabled() || !r->sprite) continue;
        engine::Affine m = o.WorldMatrix();
        float w = r->sprite->worldWidth() / 2, h = r->sprite->worldHeight() / 2;
        for (engine::Vec2 c : {engine::Vec2{-w, -h}, {w, -h}, {w, h}, {-w, h}}) outline.push_back(m.Apply(c));
      }
      for (auto& child : o.children()) sprites(*child);
    };
    sprites(*target.object);
    if (auto* collider = target.object->GetComponent<engine::Collider2D>(); outline.empty() && collider)
      outline = collider->WorldPolygon();
  }
  if (outline.empty()) outline.push_back(target.object->position().xy());
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  float height = static_cast<float>(engine::Screen::height());
  for (engine::Vec2 p : outline) {
    engine::Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
    left = std::min(left, s.x), right = std::max(right, s.x);
    top = std::min(top, height - s.y), bottom = std::max(bottom, height - s.y);
  }
  out[0] = left, out[1] = top, out[2] = right, out[3] = bottom;
  out[4] = engine::Screen::reservedBottom();
  return 1;
}
EMSCRIPTEN_KEEPALIVE float icestand_web_canvas_x(float x, float y) {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->WorldToScreenPoint({x, y, 0}).x : -1;
}
EMSCRIPTEN_KEEPALIVE float icestand_web_canvas_y(float x, float y) {
  engine::Camera* cam = engine::Camera::main();
  return cam ? static_cast<float>(engine::Screen::height()) - cam->WorldToScreenPoint({x, y, 0}).y : -1;
}

// Hidden: the game loses focus (and pauses, by the focus rule) and the audio stops at once;
// the browser runs no frames meanwhile, so the focus loss gets a frame of its own.
EMSCRIPTEN_KEEPALIVE void icestand_web_visible(int visible) {
  if (!engine::page || engine::page->hidden == !visible) return;
  engine::page->hidden = !visible;
  engine::page->input.Focus(visible != 0);
  if (!visible && engine::page->host) {
    engine::page->host->Step(engine::Host::kLiveStep);
    engine::SyncIfWritten();
    if (engine::page->recorder && engine::page->recorder->recordingToFile()) JsSyncFiles();  // the recording so far, kept
  }
  if (!engine::World::Get().paused() || !visible) visible ? Mix_Resume(-1) : Mix_Pause(-1);  // an ad keeps it mute
  if (visible) {
    // The browser may have let a hidden page's canvas go: the next frame draws whole.
    if (engine::page->renderer) engine::page->renderer->DrawWhole();
    engine::page->lastMs = emscripten_get_now();
    JsWakeLock(engine::page->awake);
  }
}
}
