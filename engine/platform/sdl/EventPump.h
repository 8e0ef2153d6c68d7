#pragma once
#include <SDL2/SDL.h>

#include "engine/core/Math.h"

namespace engine {

// Turns the window's SDL events into the engine's input for the coming frame: mouse and the
// first touch as the one pointer (screen pixels, origin bottom left), Escape and the back key
// as back, window focus as app focus, resizes as the screen size.
class EventPump {
 public:
  EventPump(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  // Feeds every pending event; false once the window has been closed.
  bool Pump();
  void UpdateScreenSize();

 private:
  void Handle(const SDL_Event& e);
  void Pointer(Vec2 screen, bool held);
  Vec2 FromWindow(float x, float y) const;  // window coordinates → screen pixels
  Vec2 FromTouch(float x, float y) const;   // 0..1 of the window → screen pixels

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool quit_ = false;
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releaseNextFrame_ = false;  // a press and release inside one frame: release on the next
  Vec2 releaseAt_;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
};

}  // namespace engine
