/*
 * Animates object properties over time. The factory methods build a shared state around two
 * closures, begin to read the start value and apply to write progress, and Make adds it to one
 * global list. The returned Tween shares that state, so setters still act on a running tween and
 * dropping the handle does not stop it. AdvanceAll walks the list each frame: it calls begin once
 * after the delay, then apply with eased and linear progress, and at the end the completion.
 * Killing a tween only marks it dead; the sweep that closes AdvanceAll removes it.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/Random.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr double kTimeEpsilon = 1e-6;  // seconds: frame sums of 1/60 land a hair short

// Whole powers by multiplication: powf costs several times more.
float Pow2(float x) { return x * x; }
float Pow3(float x) { return x * x * x; }
float Pow4(float x) { return Pow2(x) * Pow2(x); }
float Pow5(float x) { return Pow4(x) * x; }

// Four arcs of equal curvature that meet at height 1. As n = d * d, the first arc reaches 1 at t =
// 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375 at their middles, so t = 1.5 / d gives
// 0.75.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

// Progress is clamped on the way in, not on the way out: back and elastic curves leave the range 0
// to 1. InBack at 0.5 gives 2.70158 * 0.125 - 1.70158 * 0.25, about -0.088, so a property briefly
// moves away from its target.
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1, c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - Pow2(-2 * t + 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - Pow3(1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - Pow3(-2 * t + 2) / 2;
    case Ease::InQuart: return Pow4(t);
    case Ease::OutQuart: return 1 - Pow4(1 - t);
    case Ease::InOutQuart: return t < 0.5f ? 8 * Pow4(t) : 1 - Pow4(-2 * t + 2) / 2;
    case Ease::InQuint: return Pow5(t);
    case Ease::OutQuint: return 1 - Pow5(1 - t);
    case Ease::InOutQuint: return t < 0.5f ? 16 * Pow5(t) : 1 - Pow5(-2 * t + 2) / 2;
    // At t = 0 the power is still 2^-10, about 0.001, so the end value is returned directly; the
    // other exponential and elastic cases treat their ends the same way.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Pow2(-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * Pow3(t - 1) + c1 * Pow2(t - 1);
    case Ease::InOutBack:
      return t < 0.5f ? (Pow2(2 * t) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (Pow2(2 * t - 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

struct Tween::State {
  Ref<Object> target;
  Ref<Component> caller;  // the component that started it; its completion needs it alive
  bool hasCaller = false;
  float duration = 0, delay = 0;
  // Counts unpaused seconds, delay included; a new loop sets it back to just past the delay.
  double elapsed = 0;
  Ease ease = kDefaultEase;
  std::function<void()> begin;               // reads the start value
  std::function<void(float, float)> apply;   // (eased, linear) progress
  std::function<void()> complete;
  int loops = 1, loopsDone = 0;
  bool yoyo = false;
  bool begun = false, dead = false, paused = false;
  long createdFrame = 0;
};

namespace {
std::vector<std::shared_ptr<Tween::State>>& Running() {
  static std::vector<std::shared_ptr<Tween::State>> list;
  return list;
}

// The caller is captured here, at creation. hasCaller separates a tween made outside any component
// call, whose completion may always run, from one whose caller has since gone; the reference alone
// is null in both cases.
Tween Make(Object* target, float duration, std::function<void()> begin, std::function<void(float, float)> apply) {
  if (!target) throw GameError("tween on a missing object");
  auto s = std::make_shared<Tween::State>();
  s->target = target;
  if (Component* c = CurrentCaller()) {
    s->caller = c;
    s->hasCaller = true;
  }
  s->duration = std::max(0.0f, duration);
  s->begin = std::move(begin);
  s->apply = std::move(apply);
  s->createdFrame = World::Get().frameCount();
  Running().push_back(s);
  return Tween(s);
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (state_) state_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> step) {
  if (state_) state_->complete = std::move(step);
  return *this;
}
Tween& Tween::SetLoops(int loops, bool yoyo) {
  if (state_) {
    // Zero loops plays once; a negative count is kept and means no end.
    state_->loops = loops == 0 ? 1 : loops;
    state_->yoyo = yoyo;
  }
  return *this;
}
void Tween::SetPaused(bool paused) {
  if (state_) state_->paused = paused;
}
// Only marks the state, since this may be called from a step while AdvanceAll is walking the list
// by index.
void Tween::Kill() {
  if (state_) state_->dead = true;
}
bool Tween::active() const { return state_ && !state_->dead; }

// The start value lives in a shared cell because begin and apply are separate closures: begin
// fills it once, apply reads it every frame. The other factories follow this pattern.
Tween Tween::Move(Object* o, Vec3 to, float d) {
  auto from = std::make_shared<Vec3>();
  Ref<Object> r(o);
  return Make(o, d, [r, from] { *from = r->position(); },
              [r, from, to](float e, float) { r->SetPosition(Lerp(*from, to, e)); });
}
Tween Tween::LocalMove(Object* o, Vec3 to, float d) {
  auto from = std::make_shared<Vec3>();
  Ref<Object> r(o);
  return Make(o, d, [r, from] { *from = r->localPosition; },
              [r, from, to](float e, float) { r->localPosition = Lerp(*from, to, e); });
}
Tween Tween::MoveX(Object* o, float x, float d) {
  auto from = std::make_shared<float>();
  Ref<Object> r(o);
  return Make(o, d, [r, from] { *from = r->position().x; }, [r, from, x](float e, float) {
    // Reads the position afresh each frame so that only x is driven, leaving y and z to other
    // tweens or code.
    Vec3 p = r->position();
    p.x = Lerp(*from, x, e);
    r->SetPosition(p);
  });
}
Tween Tween::LocalMoveY(Object* o, float y, float d) {
  auto from = std::make_shared<float>();
  Ref<Object> r(o);
  return Make(o, d, [r, from] { *from = r->localPosition.y; },
              [r, from, y](float e, float) { r->localPosition.y = Lerp(*from, y, e); });
}
Tween Tween::Scale(Object* o, Vec3 to, float d) {
  auto from = std::make_shared<Vec3>();
  Ref<Object> r(o);
  return Make(o, d, [r, from] { *from = r->localScale; },
              [r, from, to](float e, float) { r->localScale = Lerp(*from, to, e); });
}
Tween Tween::Scale(Object* o, float to, float d) { return Scale(o, Vec3{to, to, to}, d); }
Tween Tween::Rotate(Object* o, Vec3 euler, float d) {
  auto from = std::make_shared<float>();
  Ref<Object> r(o);
  return Make(o, d, [r, from] { *from = r->rotation(); }, [r, from, euler](float e, float) {
    // Wrapping the difference picks the short way round: from 350 to 10 the object turns 20
    // degrees forward, not 340 back.
    r->SetRotation(*from + WrapDegrees(euler.z - *from) * e);
  });
}
Tween Tween::LocalRotate(Object* o, Vec3 euler, float d) {
  auto from = std::make_shared<float>();
  Ref<Object> r(o);
  return Make(o, d, [r, from] { *from = r->localRotation; }, [r, from, euler](float e, float) {
    r->localRotation = WrapDegrees(*from + WrapDegrees(euler.z - *from) * e);
  });
}
Tween Tween::LocalJump(Object* o, Vec3 to, float power, int jumps, float d) {
  auto from = std::make_shared<Vec3>();
  Ref<Object> r(o);
  jumps = std::max(1, jumps);
  return Make(o, d, [r, from] { *from = r->localPosition; }, [r, from, to, power, jumps](float e, float linear) {
    Vec3 p = Lerp(*from, to, e);
    if (linear < 1) {
      // Hops follow linear time while the path below them is eased. f is the progress within one
      // hop, and 4 * f * (1 - f) peaks at 1 halfway: with two jumps, linear 0.25 gives f = 0.5 and
      // the full power as height.
      float f = linear * jumps - std::floor(linear * jumps);
      p.y += power * 4 * f * (1 - f);
    }
    r->localPosition = p;
  });
}
Tween Tween::ShakeScale(Object* o, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  struct Shake {
    Vec3 start;
    std::vector<Vec2> points;  // offsets at evenly spaced times, last one zero
  };
  auto shake = std::make_shared<Shake>();
  Ref<Object> r(o);
  auto begin = [r, shake, d, strength, vibrato, randomness, fadeOut] {
    shake->start = r->localScale;
    // vibrato is points per second, with at least two points: 10 over 0.5 seconds gives 5.
    int n = std::max(2, static_cast<int>(std::round(vibrato * d)));
    float angle = Random::Range(0.0f, 360.0f);
    shake->points.clear();
    for (int i = 0; i < n; ++i) {
      // With fading, 5 points and strength 1, the magnitudes are 1, 0.8, 0.6, 0.4 and 0.2.
      float mag = fadeOut ? strength * (1 - static_cast<float>(i) / n) : strength;
      angle += 180 + Random::Range(-randomness, randomness);  // turn around, then stray
      shake->points.push_back({mag * std::cos(angle * kDegToRad), mag * std::sin(angle * kDegToRad)});
    }
    shake->points.push_back({0, 0});
  };
  auto apply = [r, shake](float, float linear) {
    auto& pts = shake->points;
    if (linear >= 1 || pts.empty()) {
      r->localScale = shake->start;
      return;
    }
    // Finds the current segment, which runs from point i - 1 to point i. With 5 points plus the
    // closing zero, linear 0.5 gives at = 2.5, halfway from points[1] to points[2].
    float at = linear * (pts.size() - 1);
    size_t i = static_cast<size_t>(at);
    float f = at - i;
    Vec2 a = i == 0 ? Vec2{0, 0} : pts[i - 1], b = pts[i];
    if (i == 0) f = at;  // ramp in from rest
    Vec2 off = a + (b - a) * f;
    r->localScale = {shake->start.x + off.x, shake->start.y + off.y, shake->start.z};
  };
  Tween t = Make(o, d, begin, apply);
  // The shake reads only linear progress, so choosing another ease later has no effect on it.
  t.SetEase(Ease::Linear);
  return t;
}
// The closures run only while owner is alive, so they may use a component that lives on it. The
// start value comes from get at the first advance, not at this call.
Tween Tween::Float(Object* owner, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  auto from = std::make_shared<float>();
  return Make(owner, d, [get, from] { *from = get(); },
              [set, from, to](float e, float) { set(Lerp(*from, to, e)); });
}

void Tween::Kill(Object* o) {
  for (auto& s : Running())
    if (s->target.get() == o) s->dead = true;
}

int Tween::ActiveCount() {
  int n = 0;
  for (auto& s : Running())
    if (!s->dead) ++n;
  return n;
}

void Tween::Clear() {
  // Handles outlive the list, so the states are marked first to make active() return false on
  // them.
  for (auto& s : Running()) s->dead = true;
  Running().clear();
}

void Tween::AdvanceAll(float dt) {
  auto& list = Running();
  long frame = World::Get().frameCount();
  // Completions may start tweens; those wait for the next frame.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    State* s = list[i].get();  // the list keeps it alive until the sweep below, even if it grows
    if (s->dead) continue;
    Object* target = s->target.get();
    if (!target || target->isPendingDestroy()) {
      s->dead = true;  // target gone: ends silently (a paused one too, or it would be kept forever)
      continue;
    }
    // A paused tween gains no time, so its delay stands still too. One made this frame waits for
    // the next, whatever point of the frame it was made in.
    if (s->paused || s->createdFrame == frame) continue;
    s->elapsed += dt;
    if (s->elapsed < s->delay - kTimeEpsilon) continue;
    Component* caller = s->caller.get();
    // Losing the caller does not stop the animation; it only withholds the completion step.
    const bool callerOk = !s->hasCaller || (caller && !caller->isPendingDestroy());
    if (!s->begun) {
      s->begun = true;
      if (!Guarded(caller, "tween", [&] { s->begin(); })) {
        s->dead = true;
        continue;
      }
    }
    // A zero duration counts as finished on the first advance past the delay, and avoids a
    // division by zero.
    double t = s->duration > 0 ? (s->elapsed - s->delay) / s->duration : 1;
    // The tolerance in seconds is turned into a fraction of the duration: for 0.5 seconds the loop
    // ends from t = 0.999998. The lower bound keeps the divisor above zero.
    bool loopEnds = t >= 1 - kTimeEpsilon / std::max(s->duration, 1e-3f);
    float linear = loopEnds ? 1.0f : static_cast<float>(t);
    // Odd loops of a yoyo run from 1 down to 0 and ease the reversed progress, so they retrace the
    // forward curve.
    bool backwards = s->yoyo && (s->loopsDone % 2 == 1);
    float shown = backwards ? 1 - linear : linear;
    if (!Guarded(caller, "tween", [&] { s->apply(Evaluate(s->ease, shown), shown); })) {
      s->dead = true;
      continue;
    }
    if (!loopEnds) continue;
    ++s->loopsDone;
    if (s->loops < 0 || s->loopsDone < s->loops) {
      // Carries the overshoot into the next loop and skips the delay: with delay 1, duration 0.5
      // and elapsed 1.52, the next loop starts at 1.02. At most one loop ends per frame.
      s->elapsed = s->delay + (s->elapsed - s->delay - s->duration);
      continue;
    }
    // Marked dead before the completion runs, so a handle checked inside that step already reads
    // as inactive.
    s->dead = true;
    if (s->complete && callerOk) Guarded(caller, "tween completion", [&] { s->complete(); });
  }
  // Entries are erased only after the walk, which keeps indices and raw state pointers valid;
  // tweens added by completions stay in the list.
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& s) { return s->dead; }), list.end());
}

}  // namespace engine
