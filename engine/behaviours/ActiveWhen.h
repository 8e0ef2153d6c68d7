#pragma once
#include "engine/core/Component.h"

namespace engine {

// Shows `target` only while every object of `allOf` is active and none of `noneOf` is: a hint for
// a state the scene reaches without telling (checked each frame).
class ActiveWhen : public Component {
  ICE_COMPONENT(ActiveWhen, Component)
 public:
  Slots<Ref<Object>> allOf;
  Slots<Ref<Object>> noneOf;
  Ref<Object> target;
  void Update() override;
  static void Reflect(TypeBuilder<ActiveWhen>& t) {
    t.Field("allOf", &ActiveWhen::allOf).Field("noneOf", &ActiveWhen::noneOf).Field("target", &ActiveWhen::target);
  }
};

}  // namespace engine
