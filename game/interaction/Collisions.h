#pragma once
#include "engine/core/Component.h"
#include "game/interaction/ControllerSlots.h"

namespace icestand {

// Turns a carried object's contact with this target into the station step its tag names.
class Collisions : public engine::Component {
  ICE_COMPONENT(Collisions, engine::Component)
 public:
  engine::Ref<B_GamePlay> mainScript;
  engine::Ref<C_ToppingManager> topingScript;

  void Start() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void OnTriggerExit(engine::Collider2D& other) override;

  static void Reflect(engine::TypeBuilder<Collisions>& t);
};

}  // namespace icestand
