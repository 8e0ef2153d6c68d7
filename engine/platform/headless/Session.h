#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

// The headless game loop as its drivers (script, autoplay) see it: fixed-step frames, one
// pointer fed to the engine before every frame, the back key and app focus.
class Session {
 public:
  explicit Session(int fps);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Reads the scene folder's build list and loads build index 0; false after an error line.
  bool Start(const std::string& sceneDir);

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
  bool over() const;
  bool failed() const { return sceneFailed_; }

  // The screen pixel showing a world point (through the main camera).
  static Vec2 ScreenPointOf(Vec3 world);

 private:
  int fps_;
  Vec2 pointer_;
  bool held_ = false;
  bool sceneFailed_ = false;
};

}  // namespace engine
