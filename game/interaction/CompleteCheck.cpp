/*
 * Each touch disables the touching collider and adds to a tally; at the goal the tally restarts
 * and the next object, if set, gets its message.
 */
#include "game/interaction/CompleteCheck.h"

#include "engine/core/Required.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/services/Log.h"

namespace icestand {

ICE_REGISTER(CompleteCheck)

void CompleteCheck::OnTriggerEnter(engine::Collider2D& other) {
  // Switched off so the same object is not counted twice.
  engine::Required<engine::BoxCollider2D>(other.gameObject()).SetEnabled(false);
  triggeredObjs += 1;
  // With 6 children the goal is 4. The test is for equality, not for reaching or passing it.
  if (triggeredObjs != completeCheckGO->childCount() - 2) return;
  triggeredObjs = 0;
  engine::Log::Info("Yes Task Completed");
  if (nextObj) {
    engine::Log::Info("Message Sent");
    engine::SendMessage(nextObj.get(), nextEvent);
  }
}

}  // namespace icestand
