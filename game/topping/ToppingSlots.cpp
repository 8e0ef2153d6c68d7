// What the touch handlers reach of the topping controller (game/interaction/ControllerSlots.h).
#include "engine/core/World.h"
#include "game/interaction/ControllerSlots.h"
#include "game/topping/C_ToppingManager.h"

namespace icestand {

// Searches the world on each call, so it does not rely on the static instance having been set.
engine::Ref<C_ToppingManager> FindToppingManager() {
  return engine::World::Get().FindObjectOfType<C_ToppingManager>();
}
// Reads the static without a search; the result is empty while no controller is registered there.
engine::Ref<C_ToppingManager> ToppingManagerInstance() { return C_ToppingManager::instance; }
engine::Object* ObjectOf(const C_ToppingManager& controller) { return controller.gameObject(); }

}  // namespace icestand

template <>
const engine::ValueType& engine::ValueTypeOf<engine::Ref<icestand::C_ToppingManager>>() {
  // Built on the first call and shared by later ones.
  static const ValueTypeFor<Ref<icestand::C_ToppingManager>> type;
  return type;
}
