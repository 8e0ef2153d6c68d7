#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Host.h"

namespace engine {

// The headless game loop as its drivers (script, autoplay) see it: the host's frames on a fixed
// step, one pointer fed to the engine before every frame, the back key and app focus.
class Session {
 public:
  explicit Session(HostOptions options);

  Host& host() { return host_; }
  // The host's start-up: build index 0 of the scene folder; false after an error line.
  bool Start() { return host_.Start(); }

  int fps() const { return fps_; }
  long FramesFor(double seconds) const;  // the nearest whole number of frames
  // Advances frames with the pointer as it is; stops early once the run is over.
  void Frames(long count);

  // Each of these takes one frame, in which the engine sees the change.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp();
  void BackKey();
  void Focus(bool focused);

  Vec2 pointer() const { return pointer_; }
  bool held() const { return held_; }

  // The run ends when the game quits or a scene fails to load (then `failed`).
  bool over() const { return host_.over(); }
  bool failed() const { return host_.failed(); }

  // The screen pixel showing a world point (through the main camera).
  static Vec2 ScreenPointOf(Vec3 world);

 private:
  Host host_;
  int fps_;
  Vec2 pointer_;
  bool held_ = false;
};

}  // namespace engine
