#pragma once
#include <SDL2/SDL.h>

#include <functional>

#include "engine/core/Math.h"

namespace engine {

class LiveInput;

// Turns the window's SDL events into the engine's input (through LiveInput, which hands it over
// a frame at a time): mouse and the first touch as the one pointer (screen pixels, origin bottom
// left), Escape and the back key as back, window focus as app focus, resizes as the screen size.
class EventPump {
 public:
  EventPump(SDL_Window* window, SDL_Renderer* renderer, LiveInput& input)
      : window_(window), renderer_(renderer), input_(input) {}
  // Queues every pending event; false once the window has been closed.
  bool Pump();
  void UpdateScreenSize();

  // A touch of the autoplay bot's, sent through SDL's event queue like a player's finger.
  static void PushBotTouch(Vec2 screen, bool held);
  static void PushClose();  // as if the window's close button were pressed
  // Only the bot's touches move the pointer (the mouse and real fingers are ignored).
  void SetBotOnly(bool only) { botOnly_ = only; }
  // Called on the key that saves the input kept in memory (F12).
  std::function<void()> onSaveKey;

 private:
  void Handle(const SDL_Event& e);
  void Pointer(Vec2 screen, bool held);
  Vec2 FromWindow(float x, float y) const;  // window coordinates → screen pixels
  Vec2 FromTouch(float x, float y) const;   // 0..1 of the window → screen pixels

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  LiveInput& input_;
  bool quit_ = false;
  bool held_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool botOnly_ = false;
};

}  // namespace engine
