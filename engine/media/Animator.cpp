/*
 * Plays keyframe tracks: Update moves the animation's time, and Apply samples each track there and
 * writes the value to the object or a descendant found by path.
 */
#include "engine/media/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"

namespace engine {

ICE_REGISTER(Animator)

namespace {
// Linear between keys, held flat before the first and after the last.
float Sample(const std::vector<Vec2>& keys, float t) {
  if (keys.empty()) return 0;
  if (t <= keys.front().x) return keys.front().y;
  // Keys must be in ascending time. Between (0, 0) and (1, 10), t = 0.25 gives 2.5. Two later keys
  // at the same time make a jump, and the second one's value holds from that time on.
  for (size_t i = 1; i < keys.size(); ++i)
    if (t < keys[i].x) {
      Vec2 a = keys[i - 1], b = keys[i];
      return b.x > a.x ? Lerp(a.y, b.y, (t - a.x) / (b.x - a.x)) : b.y;
    }
  return keys.back().y;
}

void Write(Object& o, AnimProperty property, float v) {
  switch (property) {
    case AnimProperty::PosX: o.localPosition.x = v; break;
    case AnimProperty::PosY: o.localPosition.y = v; break;
    case AnimProperty::ScaleX: o.localScale.x = v; break;
    case AnimProperty::ScaleY: o.localScale.y = v; break;
    case AnimProperty::Scale: o.localScale.x = o.localScale.y = v; break;
    case AnimProperty::Rotation: o.localRotation = v; break;
    case AnimProperty::Alpha:
      if (auto* r = o.GetComponent<SpriteRenderer>()) r->SetAlpha(v);
      else if (auto* i = o.GetComponent<Image>()) i->SetAlpha(v);
      break;
    case AnimProperty::Active: o.SetActive(v > 0.5f); break;
  }
}
}  // namespace

void Animator::Update() {
  time_ += World::Get().deltaTime() * speed;
  // A negative speed plays backwards and wraps from the other end: with length 2, a time of 2.5
  // becomes 0.5 and -0.5 becomes 1.5.
  if (length <= 0) time_ = 0;
  else if (loop) time_ = time_ < 0 ? length + std::fmod(time_, length) : std::fmod(time_, length);
  else time_ = std::clamp(time_, 0.0f, length);
  Apply();
}

void Animator::Apply() {
  Object* self = gameObject();
  for (const AnimTrack& track : tracks) {
    Object* target = track.path.empty() ? self : self->FindChild(track.path);
    if (!target) {
      if (!warned_) Log::Error("Animator on " + self->name + ": no child '" + track.path + "' to animate");
      warned_ = true;
      continue;
    }
    // A track without keys leaves its property alone; Sample would return 0 for it and overwrite
    // the value.
    if (!track.keys.empty()) Write(*target, track.property, Sample(track.keys, time_));
  }
}

}  // namespace engine
