#pragma once
#include "engine/core/Component.h"
#include "engine/media/Animator.h"

namespace icestand {

// Press-and-hold behaviour chosen by its object's tag:
//   "2ndMachineOn" machine 0's run button: anims[0], anims[1] the machine's animators
//   "HookRotater"  machine 1's run button: the same, plus own G_items[0] (held face), [1] (released face)
//   "Hint"         the gameplay order hint G_items[19] (box collider): magnified while held
//   "HintTopping"  the topping scene's order hint (box collider): magnified while held
// A machine counts as done once its product picture (the controller's G_items[29] / [30])
// reaches opacity 0.95; its next control then slides in.
class machienOnAtmouseDown : public engine::Component {
  ICE_COMPONENT(machienOnAtmouseDown, engine::Component)
 public:
  engine::Slots<engine::Ref<engine::Animator>> anims;
  engine::Slots<engine::Ref<engine::Object>> G_items;

  void OnPress() override;
  void OnRelease() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<machienOnAtmouseDown>& t) {
    t.Field("anims", &machienOnAtmouseDown::anims).Field("G_items", &machienOnAtmouseDown::G_items);
  }
};

}  // namespace icestand
