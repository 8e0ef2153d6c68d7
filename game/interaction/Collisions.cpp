#include "game/interaction/Collisions.h"

#include "engine/core/Required.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/cues/AudioManager.h"
#include "game/interaction/Drag.h"
#include "game/stations/B_GamePlay.h"
#include "game/topping/C_ToppingManager.h"

namespace icestand {

ICE_REGISTER(Collisions)

void Collisions::Reflect(engine::TypeBuilder<Collisions>& t) {
  t.Field("mainScript", &Collisions::mainScript).Field("topingScript", &Collisions::topingScript);
}

namespace {
// The carried object stays where it touched: its handle goes before its release comes.
void RemoveDrag(engine::Object* carried) {
  if (auto* drag = carried->GetComponent<Drag>()) engine::Destroy(drag);
}

// Runs a controller's operation as that controller's own call: the tweens it starts, and their
// completion steps, then belong to the controller rather than to this router (which a station may
// remove while its chain is still running).
template <class Controller>
void CallOn(const engine::Ref<Controller>& controller, const char* operation, void (Controller::*step)()) {
  Controller* c = controller.operator->();
  engine::Guarded(c, operation, [&] { (c->*step)(); });
}

void SetColliderEnabled(engine::Object* target, bool enabled) {
  engine::Required<engine::Collider2D>(target).SetEnabled(enabled);
}
}  // namespace

void Collisions::Start() {
  mainScript = engine::World::Get().FindObjectOfType<B_GamePlay>();
  topingScript = engine::World::Get().FindObjectOfType<C_ToppingManager>();
}

void Collisions::OnTriggerEnter(engine::Collider2D& other) {
  engine::Object* carried = other.gameObject();
  const std::string& tag = carried->tag;
  if (tag == "Jug") {
    AudioManager::instance->Play("jugHit");
    AudioManager::instance->PlayParticlesOnPostion("HiT", carried->position().xy());
    other.SetEnabled(false);
    RemoveDrag(carried);
    CallOn(mainScript, "PouringTask", &B_GamePlay::PouringTask);
  } else if (tag == "waterMould") {
    AudioManager::instance->PlayParticlesOnPostion("HiT", carried->position().xy());
    AudioManager::instance->Play("jugHit");
    other.SetEnabled(false);
    RemoveDrag(carried);
    CallOn(mainScript, "FreezerScene", &B_GamePlay::FreezerScene);
  } else if (tag == "iceTray") {
    engine::Ref<engine::Object> tray = carried;
    engine::Tween::LocalMove(carried, {0.9f, 3.27f, 0}, 1).OnComplete([tray] {
      engine::Tween::Rotate(tray.get(), {0, 0, 50.75f}, 0.5f);
    });
  } else if (tag == "bottle") {
    CallOn(C_ToppingManager::instance, "bottleButtonOff", &C_ToppingManager::bottleButtonOff);
    RemoveDrag(carried);
    engine::Ref<C_ToppingManager> topping = topingScript;
    engine::Tween::LocalMove(carried, {-145, 495, 0}, 1).OnComplete([topping] {
      CallOn(topping, "BottleHit", &C_ToppingManager::BottleHit);
    });
  } else if (tag == "spoon") {
    if (gameObject() == mainScript->G_items[37].get()) {
      SetColliderEnabled(mainScript->G_items[38], true);
      SetColliderEnabled(mainScript->G_items[37], false);
      CallOn(mainScript, "BowlEmpty", &B_GamePlay::BowlEmpty);
    } else if (gameObject() == mainScript->G_items[38].get()) {
      SetColliderEnabled(mainScript->G_items[37], true);
      SetColliderEnabled(mainScript->G_items[38], false);
      CallOn(mainScript, "ConeFill", &B_GamePlay::ConeFill);
    }
  }
}

void Collisions::OnTriggerExit(engine::Collider2D& other) {
  if (other.gameObject()->tag == "iceMould") CallOn(mainScript, "TrayHitScene", &B_GamePlay::TrayHitScene);
}

}  // namespace icestand
