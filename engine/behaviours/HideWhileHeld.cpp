/*
 * Compares the current press with heldObjects on enable and every frame, then either hides or
 * restores pictures. The hidden_ list carries the switched-off components from Hide to Show.
 */
#include "engine/behaviours/HideWhileHeld.h"

#include <algorithm>

#include "engine/routing/Pointer.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace engine {

ICE_REGISTER(HideWhileHeld)

namespace {
template <class F>
void ForEachPicture(Object& o, F&& f) {
  for (auto& c : o.components())
    if (dynamic_cast<SpriteRenderer*>(c.get()) || dynamic_cast<Image*>(c.get())) f(*c);
  for (auto& child : o.children()) ForEachPicture(*child, f);
}
}  // namespace

void HideWhileHeld::Apply() {
  Object* pressed = Pointer::pressed();
  bool held = pressed && std::any_of(heldObjects.begin(), heldObjects.end(),
                                     [&](const Ref<Object>& o) { return o.get() == pressed; });
  bool released = held_ && !held;
  held_ = held;
  if (held) return Hide();
  Show();
  // Only the frame where a hold ends gets here with released set; Show has already re-enabled the
  // pictures.
  if (released && goneAfterHold) gameObject()->SetActive(false);
}

void HideWhileHeld::Hide() {
  ForEachPicture(*gameObject(), [&](Component& c) {
    // Skipping disabled pictures keeps Show from enabling ones that were off before, and stops
    // repeated frames from adding duplicates.
    if (!c.enabled()) return;
    c.SetEnabled(false);
    hidden_.emplace_back(&c);
  });
}

void HideWhileHeld::Show() {
  for (auto& c : hidden_)
    if (c) c->SetEnabled(true);
  hidden_.clear();
}

}  // namespace engine
