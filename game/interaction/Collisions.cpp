/*
 * Turns trigger contacts into the next step of play: the tag of the object that entered selects a
 * branch, which may play cues, lock the object in place, tween it or send a named message to a
 * controller. Start must find the two controllers before a contact arrives, since the branches
 * send to them. An object with any other tag is ignored.
 */
#include "game/interaction/Collisions.h"

#include "engine/core/Required.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/cues/AudioManager.h"
#include "game/interaction/Drag.h"

namespace icestand {

ICE_REGISTER(Collisions)

void Collisions::Reflect(engine::TypeBuilder<Collisions>& t) {
  t.Field("mainScript", &Collisions::mainScript).Field("topingScript", &Collisions::topingScript);
}

namespace {
// The carried object stays where it touched: its handle goes before its release comes.
void RemoveDrag(engine::Object* carried) {
  // An object that has no Drag is left as it is.
  if (auto* drag = carried->GetComponent<Drag>()) engine::Destroy(drag);
}

// A controller's next step, sent as a named message so that the chain it starts is its own (see
// Tween's note on who owns a completion).
template <class Controller>
void Send(const engine::Ref<Controller>& controller, const char* operation) {
  engine::SendMessage(ObjectOf(*controller), operation);
}

void SetColliderEnabled(engine::Object* target, bool enabled) {
  // Goes through Required because the target is expected to carry a collider.
  engine::Required<engine::Collider2D>(target).SetEnabled(enabled);
}
}  // namespace

void Collisions::Start() {
  // Both lookups replace any values set through the reflected fields.
  mainScript = FindGamePlay();
  topingScript = FindToppingManager();
}

void Collisions::OnTriggerEnter(engine::Collider2D& other) {
  engine::Object* carried = other.gameObject();
  const std::string& tag = carried->tag;
  if (tag == "Jug") {
    AudioManager::instance->Play("jugHit");
    AudioManager::instance->PlayParticlesOnPostion("HiT", carried->position().xy());
    // With its collider off, the jug cannot enter this trigger again and send the step twice; the
    // waterMould branch does the same.
    other.SetEnabled(false);
    RemoveDrag(carried);
    Send(mainScript, "PouringTask");
  } else if (tag == "waterMould") {
    AudioManager::instance->PlayParticlesOnPostion("HiT", carried->position().xy());
    AudioManager::instance->Play("jugHit");
    other.SetEnabled(false);
    RemoveDrag(carried);
    Send(mainScript, "FreezerScene");
  } else if (tag == "iceTray") {
    // The completion runs after this handler has returned, so it captures a Ref of its own; the
    // rotation starts only once the move has finished.
    engine::Ref<engine::Object> tray = carried;
    engine::Tween::LocalMove(carried, {0.9f, 3.27f, 0}, 1).OnComplete([tray] {
      engine::Tween::Rotate(tray.get(), {0, 0, 50.75f}, 0.5f);
    });
  } else if (tag == "bottle") {
    Send(ToppingManagerInstance(), "bottleButtonOff");
    RemoveDrag(carried);
    // Copying the Ref into a local lets the completion capture it by value instead of capturing
    // `this`, so it does not depend on this component when the move ends.
    engine::Ref<C_ToppingManager> topping = topingScript;
    engine::Tween::LocalMove(carried, {-145, 495, 0}, 1).OnComplete([topping] {
      Send(topping, "BottleHit");
    });
  } else if (tag == "spoon") {
    // Items 37 and 38 take turns. A spoon touching 37 enables 38, disables 37 and sends BowlEmpty;
    // touching 38 then swaps them back and sends ConeFill. Just one of the pair is left enabled
    // after each contact, so the two steps alternate.
    if (gameObject() == GameItem(*mainScript, 37).get()) {
      SetColliderEnabled(GameItem(*mainScript, 38), true);
      SetColliderEnabled(GameItem(*mainScript, 37), false);
      Send(mainScript, "BowlEmpty");
    } else if (gameObject() == GameItem(*mainScript, 38).get()) {
      SetColliderEnabled(GameItem(*mainScript, 37), true);
      SetColliderEnabled(GameItem(*mainScript, 38), false);
      Send(mainScript, "ConeFill");
    }
  }
}

// This step fires when the mould leaves the trigger, not when it arrives; other tags leaving do
// nothing.
void Collisions::OnTriggerExit(engine::Collider2D& other) {
  if (other.gameObject()->tag == "iceMould") Send(mainScript, "TrayHitScene");
}

}  // namespace icestand
