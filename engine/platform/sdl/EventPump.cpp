#include "engine/platform/sdl/EventPump.h"

#include "engine/core/Input.h"

namespace engine {

bool EventPump::Pump() {
  pressedThisFrame_ = false;
  if (releaseNextFrame_) {
    releaseNextFrame_ = false;
    Input::FeedPointer(releaseAt_, false);
    held_ = false;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  return !quit_;
}

void EventPump::UpdateScreenSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) Screen::SetSize(w, h);
}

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

void EventPump::Pointer(Vec2 screen, bool held) {
  if (held && !held_) pressedThisFrame_ = true;
  if (!held && held_ && pressedThisFrame_) {
    // Keep the press visible for one frame; the release follows on the next.
    Input::FeedPointer(screen, true);
    releaseNextFrame_ = true;
    releaseAt_ = screen;
    return;
  }
  if (releaseNextFrame_ && held) return;  // a new press waits for the pending release
  held_ = held;
  Input::FeedPointer(screen, held);
}

void EventPump::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::FeedFocus(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::FeedFocus(false);
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) Input::FeedBack();
      break;
    // Mouse (touches also arrive as fingers; their synthesized mouse events are skipped).
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Pointer(FromWindow(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_)
        Pointer(FromWindow(e.motion.x, e.motion.y), held_ && !releaseNextFrame_);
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
