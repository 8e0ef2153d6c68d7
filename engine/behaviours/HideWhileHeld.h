#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Keeps a hint out of the way while the player carries what it points at: while the press in
// progress is on one of `heldObjects`, the pictures (sprites and images) of this object and its
// children are not drawn. On release they come back if the hint is still shown, so a station that
// hides the hint meanwhile keeps it hidden. With `goneAfterHold` the first finished hold hides the
// hint for good (for a step that has no end of its own).
class HideWhileHeld : public Component {
  ICE_COMPONENT(HideWhileHeld, Component)
 public:
  Slots<Ref<Object>> heldObjects;
  bool goneAfterHold = false;

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
  void OnDisable() override {
    Show();
    held_ = false;
  }

  static void Reflect(TypeBuilder<HideWhileHeld>& t) {
    t.Field("heldObjects", &HideWhileHeld::heldObjects).Field("goneAfterHold", &HideWhileHeld::goneAfterHold);
  }

 private:
  void Apply();
  void Hide();
  void Show();
  std::vector<Ref<Component>> hidden_;  // the pictures this component switched off
  bool held_ = false;
};

}  // namespace engine
