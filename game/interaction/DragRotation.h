#pragma once
#include "engine/core/Component.h"

namespace icestand {

// Turns its object about its own position by circling the pointer around it.
class DragRotation : public engine::Component {
  ICE_COMPONENT(DragRotation, engine::Component)
 public:
  float baseAngle = 0;

  void OnPress() override;
  void OnHold() override;
  void MouseUp() {}

  static void Reflect(engine::TypeBuilder<DragRotation>& t) {
    t.Field("baseAngle", &DragRotation::baseAngle).Op("MouseUp", &DragRotation::MouseUp);
  }

 private:
  float PointerAngle() const;
};

}  // namespace icestand
