#pragma once
#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace engine {

// A looping scale pulse started the first time the component is enabled; disabling pauses it.
class ScalePulse : public Component {
  ICE_COMPONENT(ScalePulse, Component)
 public:
  float scale = 1.15f;  // peak, relative to the start scale
  float period = 0.6f;  // seconds for one grow-and-shrink
  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<ScalePulse>& t) {
    t.Field("scale", &ScalePulse::scale).Field("period", &ScalePulse::period);
  }

 private:
  Tween tween_;
  bool begun_ = false;
};

}  // namespace engine
