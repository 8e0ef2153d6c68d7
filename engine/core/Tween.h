#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;
class SpriteRenderer;
class Image;

enum class Ease {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);

// An animation of one property from its value when the tween first advances (a later frame)
// to a target. Handles are cheap to copy; configuring a finished tween does nothing.
//   Tween::Move(obj, {1.84f, -2.32f, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Next(); });
//
// Who owns a completion step: the component whose engine call (a frame call, a pointer or contact
// event, a named message, a delayed call, another completion step) is running when the tween is
// made. The step runs only while that owner is alive, since it may use it. So a component that
// starts a step of another component's chain sends that component a named message
// (SendMessage(controller->gameObject(), "Step")) rather than calling it directly: the message
// runs as the controller's own call, and the chain's tweens belong to the controller, not to the
// sender (which may be removed while the chain runs). Every kind below follows this rule.
class Tween {
 public:
  struct State;
  Tween() = default;
  explicit Tween(std::shared_ptr<State> s) : state_(std::move(s)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // At most one completion step, run once at the end: not when killed, when the target is gone,
  // or when its owner (see above) is gone.
  Tween& OnComplete(std::function<void()> step);
  // Repeats; loops < 0 repeats forever; yoyo plays every other loop backwards.
  Tween& SetLoops(int loops, bool yoyo);
  void SetPaused(bool paused);
  void Kill();
  bool active() const;

  static Tween Move(Object* o, Vec3 to, float duration);
  static Tween LocalMove(Object* o, Vec3 to, float duration);
  static Tween MoveX(Object* o, float x, float duration);
  static Tween LocalMoveY(Object* o, float y, float duration);
  static Tween Scale(Object* o, Vec3 to, float duration);
  static Tween Scale(Object* o, float to, float duration);
  static Tween Rotate(Object* o, Vec3 euler, float duration);       // world, the shortest way
  static Tween LocalRotate(Object* o, Vec3 euler, float duration);  // local, the shortest way
  static Tween LocalJump(Object* o, Vec3 to, float power, int jumps, float duration);
  // Shakes the scale; it is back at its start value at the end.
  static Tween ShakeScale(Object* o, float duration, float strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  // The alpha of the object's picture, its sprite renderer else its image (engine/media/Picture.h);
  // an object with neither throws GameError.
  static Tween Fade(Object* o, float alpha, float duration);
  // Alpha of a sprite renderer or of an image, and an image's fill amount (defined beside them, in
  // engine/media and engine/ui); a missing one throws GameError.
  static Tween Fade(SpriteRenderer* renderer, float alpha, float duration);
  static Tween Fade(Image* image, float alpha, float duration);
  static Tween FillAmount(Image* image, float fill, float duration);
  // A float property of a component (alpha, fill amount ...); `target` is the object it lives on.
  static Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set,
                     float to, float duration);

  // Drops every tween of the object, without completions.
  static void Kill(Object* o);
  static int ActiveCount();
  // Engine side: advance all tweens by dt (run by the world each frame), and drop all.
  static void AdvanceAll(float dt);
  static void Clear();

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
