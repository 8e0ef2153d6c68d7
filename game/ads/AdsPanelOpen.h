#pragma once
#include "engine/core/Component.h"

namespace icestand {

// Marks a panel during which touch input pauses: the flag is up while this component is enabled.
class AdsPanelOpen : public engine::Component {
  ICE_COMPONENT(AdsPanelOpen, engine::Component)
 public:
  static inline bool IsAdsPanelOpen = false;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(engine::TypeBuilder<AdsPanelOpen>&) {}
};

}  // namespace icestand
