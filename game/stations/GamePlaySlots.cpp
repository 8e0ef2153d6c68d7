// What the touch handlers reach of the gameplay controller (game/interaction/ControllerSlots.h).
#include "engine/core/World.h"
#include "game/interaction/ControllerSlots.h"
#include "game/stations/B_GamePlay.h"

namespace icestand {

// Searches the world on each call, so it does not depend on _instance having been set, as
// GamePlayInstance does.
engine::Ref<B_GamePlay> FindGamePlay() { return engine::World::Get().FindObjectOfType<B_GamePlay>(); }
engine::Ref<B_GamePlay> GamePlayInstance() { return B_GamePlay::_instance; }
engine::Object* ObjectOf(const B_GamePlay& controller) { return controller.gameObject(); }
// Hands out the slot itself, so a caller can replace the wired object as well as use it.
engine::Ref<engine::Object>& GameItem(B_GamePlay& controller, long i) { return controller.G_items[i]; }
engine::Ref<engine::ParticleSystem>& GameParticles(B_GamePlay& controller, long i) {
  return controller.particles[i];
}

}  // namespace icestand

template <>
const engine::ValueType& engine::ValueTypeOf<engine::Ref<icestand::B_GamePlay>>() {
  // Built once, on the first call; later calls return the same descriptor.
  static const ValueTypeFor<Ref<icestand::B_GamePlay>> type;
  return type;
}
