/*
 * Pointer input runs from `OnPress` and `OnHold` through `FollowPointer` to `SetValue`, which
 * stores the value, redraws handle and fill through `Show`, and then reports a change.
 */
#include <algorithm>
#include <cmath>

#include "engine/view/Camera.h"
#include "engine/ui/Button.h"

namespace engine {

ICE_REGISTER(Slider)

float Slider::width() const {
  Image* track = GetComponent<Image>();
  return track ? track->size.x : 0;
}

void Slider::SetValue(float v) {
  // Sorted because `std::clamp` needs low before high, while `minValue` may exceed `maxValue`.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value;
  value = v;
  Show();
  // Runs after the value is stored and shown, so a listener that sets the same value again starts
  // no further call.
  if (changed) onValueChanged.Invoke(Arg::Float(value));
}

void Slider::Start() { Show(); }

void Slider::OnPress() {
  grab_ = 0;
  Object* h = handle.get();
  Image* picture = h ? h->GetComponent<Image>() : nullptr;
  // With the handle at 20 and the press at 26, `grab_` is 6 and `FollowPointer` still sees 20.
  if (interactable && picture && picture->ContainsScreenPoint(Camera::PointerWorldPoint()))
    grab_ = PointerX() - gameObject()->WorldToLocal(h->position().xy()).x;
  FollowPointer();
}

float Slider::PointerX() const { return gameObject()->WorldToLocal(Camera::PointerWorldPoint()).x; }
void Slider::OnHold() { FollowPointer(); }

void Slider::FollowPointer() {
  float w = width();
  if (!interactable || w <= 0) return;
  float x = PointerX() - grab_;
  // Local x is 0 at the track's centre: on a width of 200, x = 50 gives 0.75.
  float t = std::clamp(x / w + 0.5f, 0.0f, 1.0f);
  SetValue(Lerp(minValue, maxValue, t));
}

void Slider::Show() {
  float span = maxValue - minValue;
  // Equal ends would divide by zero, so they show as empty.
  float t = span != 0 ? std::clamp((value - minValue) / span, 0.0f, 1.0f) : 0.0f;
  if (Image* f = fill.get()) f->fillAmount = t;
  if (Object* h = handle.get()) {
    // Slide along the track in the slider's own space, keeping the handle's other offsets.
    Object* self = gameObject();
    Vec3 at = h->position();
    Vec2 local = self->WorldToLocal(at.xy());
    local.x = (t - 0.5f) * width();
    Vec2 world = self->WorldMatrix().Apply(local);
    h->SetPosition({world.x, world.y, at.z});
  }
}

}  // namespace engine
