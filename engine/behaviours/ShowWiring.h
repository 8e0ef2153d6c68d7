#pragma once
#include "engine/core/Component.h"
#include "engine/core/Wiring.h"

namespace engine {

// Runs its wired calls each time its object is shown (a moment, such as a result appearing).
class ShowWiring : public Component {
  ICE_COMPONENT(ShowWiring, Component)
 public:
  Wiring onShow;
  void OnEnable() override { onShow.Invoke(); }
  static void Reflect(TypeBuilder<ShowWiring>& t) { t.Field("onShow", &ShowWiring::onShow); }
};

}  // namespace engine
