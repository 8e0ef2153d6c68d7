#pragma once
#include "engine/core/Component.h"

namespace engine {

// Shows and hides another object by named operation, so a control can open and close a panel.
class ActiveSwitch : public Component {
  ICE_COMPONENT(ActiveSwitch, Component)
 public:
  Ref<Object> target;
  void Show();
  void Hide();
  static void Reflect(TypeBuilder<ActiveSwitch>& t) {
    t.Field("target", &ActiveSwitch::target).Op("Show", &ActiveSwitch::Show).Op("Hide", &ActiveSwitch::Hide);
  }
};

}  // namespace engine
