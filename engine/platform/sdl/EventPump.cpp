/*
 * Drains SDL's event queue and passes on pointer, back and focus events to LiveInput and size
 * changes to Screen. Mouse and touch merge into one pointer: held_ keeps a finger from starting a
 * press while one is held, and fingerDown_ keeps mouse motion out while a finger leads. The bot's
 * touches and PushClose go through the same queue, so they take effect when Pump next reads them.
 */
#include "engine/platform/sdl/EventPump.h"

#include "engine/input/Input.h"
#include "engine/platform/recording/LiveInput.h"

namespace engine {

namespace {
constexpr SDL_TouchID kBotTouch = 0x1CE57A;  // the bot's own touch device
constexpr SDL_FingerID kBotFinger = 1;
}  // namespace

bool EventPump::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  // quit_ is not reset, so once a close event has been handled every later call returns false too.
  return !quit_;
}

void EventPump::UpdateScreenSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) Screen::SetSize(w, h);
}

// Window units can differ from the renderer's pixels. In a 540x960 window with a 1080x1920 screen,
// the point (270, 240) becomes (540, 1440), y being flipped. A zero window size counts as 1 to
// avoid dividing by zero.
Vec2 EventPump::FromWindow(float x, float y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  float sx = static_cast<float>(Screen::width()) / (ww > 0 ? ww : 1);
  float sy = static_cast<float>(Screen::height()) / (wh > 0 ? wh : 1);
  return {x * sx, Screen::height() - y * sy};
}

Vec2 EventPump::FromTouch(float x, float y) const {
  return {x * Screen::width(), Screen::height() * (1 - y)};
}

void EventPump::PushBotTouch(Vec2 screen, bool held) {
  static bool down = false;
  static Vec2 last;
  // Nothing is pushed for a repeated release or for a held touch that has not moved. Past this
  // check, held equal to down can only mean a drag, hence the motion event below.
  if (held == down && (!held || (screen.x == last.x && screen.y == last.y))) return;
  SDL_Event e{};
  e.type = held == down ? SDL_FINGERMOTION : held ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.touchId = kBotTouch;
  e.tfinger.fingerId = kBotFinger;
  e.tfinger.x = screen.x / static_cast<float>(Screen::width());
  // This is the inverse of FromTouch: y 240 on a 960 high screen is sent as 0.75 and comes back as
  // 240.
  e.tfinger.y = 1 - screen.y / static_cast<float>(Screen::height());
  e.tfinger.pressure = held ? 1.0f : 0.0f;
  SDL_PushEvent(&e);
  down = held;
  last = screen;
}

void EventPump::PushClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void EventPump::Pointer(Vec2 screen, bool held) {
  held_ = held;
  input_.Pointer(screen, held);
}

void EventPump::Handle(const SDL_Event& e) {
  // SDL_Event is a union, so the type is checked before tfinger is read.
  bool fromBot = (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP) &&
                 e.tfinger.touchId == kBotTouch;
  bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                 e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP;
  // Only pointer events are dropped here; keys, focus, resizing and closing still work while the
  // bot plays.
  if (pointer && botOnly_ && !fromBot) return;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.Focus(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.Focus(false);
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) input_.Back();
      if (!e.key.repeat && e.key.keysym.sym == SDLK_F12 && onSaveKey) onSaveKey();
      break;
    // Mouse (touches also arrive as fingers; their synthesized mouse events are skipped).
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Pointer(FromWindow(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      // Motion events go out with the last known button state, so a drag stays held and a plain
      // move stays unheld.
      if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) Pointer(FromWindow(e.motion.x, e.motion.y), held_);
      break;
    // The first finger down is the pointer until it lifts.
    case SDL_FINGERDOWN:
      if (!fingerDown_ && !held_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        Pointer(FromTouch(e.tfinger.x, e.tfinger.y), true);
      }
      break;
    case SDL_FINGERMOTION:
      if (fingerDown_ && e.tfinger.fingerId == finger_) Pointer(FromTouch(e.tfinger.x, e.tfinger.y), true);
      break;
    case SDL_FINGERUP:
      // Lifting another finger changes nothing. When the leading finger lifts, one that is still
      // down does not take over; a new finger press is needed.
      if (fingerDown_ && e.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        Pointer(FromTouch(e.tfinger.x, e.tfinger.y), false);
      }
      break;
    default:
      break;
  }
}

}  // namespace engine
