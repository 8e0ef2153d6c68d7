#pragma once
#include <deque>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A window's or a page's input on its way to the engine. The backend queues what arrives; before
// each frame, Deliver hands the engine one frame's worth: pointer motion and at most one edge
// (press, release, back key, focus change), the rest waiting for the next frame. So every frame's
// input is one runner-script command, and a replay of it gives the engine the very same input:
// positions go through world units as the script writes them (4 decimals) and back, live too.
class LiveInput {
 public:
  void Pointer(Vec2 screen, bool held);
  void Back();
  void Focus(bool focused);

  // Feeds the coming frame's input to the engine; returns its script command ("" for none).
  std::string Deliver();
  bool held() const { return held_; }

 private:
  struct Event {
    enum class Kind { Pointer, Back, Focus } kind;
    Vec2 at;
    bool on = false;  // held, or focused
  };
  std::deque<Event> queue_;
  Vec2 at_;  // as the engine last saw it
  bool held_ = false;
};

// A screen pixel as a script's world point ("X,Y", 4 decimals), and the pixel a script's press on
// it feeds the engine.
std::string WorldPointText(Vec2 screen);
Vec2 ScreenOfPointText(const std::string& text);

}  // namespace engine
