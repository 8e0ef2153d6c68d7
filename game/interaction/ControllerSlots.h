#pragma once
// The two scene controllers as the touch handlers reach them: found, messaged, and the few slots
// they read. Each controller's folder defines its part (it includes this folder, so this folder
// includes neither controller).
#include "engine/core/Reflection.h"

namespace engine {
class Object;
class ParticleSystem;
}  // namespace engine

namespace icestand {

class B_GamePlay;
class C_ToppingManager;

// The scene's controller (empty when the scene has none), and the controller's static instance.
engine::Ref<B_GamePlay> FindGamePlay();
engine::Ref<C_ToppingManager> FindToppingManager();
engine::Ref<B_GamePlay> GamePlayInstance();
engine::Ref<C_ToppingManager> ToppingManagerInstance();

// The object a controller sits on: where its operations are sent.
engine::Object* ObjectOf(const B_GamePlay& controller);
engine::Object* ObjectOf(const C_ToppingManager& controller);

// The gameplay controller's G_items[i] and particles[i] (checked reads).
engine::Ref<engine::Object>& GameItem(B_GamePlay& controller, long i);
engine::Ref<engine::ParticleSystem>& GameParticles(B_GamePlay& controller, long i);

}  // namespace icestand

namespace engine {
// How a field that names a controller loads and copies, made where the controller is complete.
template <>
const ValueType& ValueTypeOf<Ref<icestand::B_GamePlay>>();
template <>
const ValueType& ValueTypeOf<Ref<icestand::C_ToppingManager>>();
}  // namespace engine
