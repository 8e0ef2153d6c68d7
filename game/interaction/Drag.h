#pragma once
#include "engine/core/Component.h"

namespace icestand {

// Carries its object with the pointer and puts it back where it was picked up on release.
class Drag : public engine::Component {
  ICE_COMPONENT(Drag, engine::Component)
 public:
  engine::Vec3 defaultPoition;
  engine::Vec3 offset;

  void OnPress() override;
  void OnHold() override;
  void OnRelease() override;

  static void Reflect(engine::TypeBuilder<Drag>& t) {
    t.Field("defaultPoition", &Drag::defaultPoition).Field("offset", &Drag::offset);
  }
};

// The pointer's world point at screen depth 0.
engine::Vec3 PointerWorldPoint();

}  // namespace icestand
