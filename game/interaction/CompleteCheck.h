#pragma once
#include <string>

#include "engine/core/Component.h"

namespace icestand {

// Counts the objects that touch it; at the goal set by completeCheckGO's children it sends
// nextEvent to nextObj.
class CompleteCheck : public engine::Component {
  ICE_COMPONENT(CompleteCheck, engine::Component)
 public:
  int triggeredObjs = 0;
  engine::Ref<engine::Object> nextObj;
  std::string nextEvent;
  engine::Ref<engine::Object> completeCheckGO;

  void OnTriggerEnter(engine::Collider2D& other) override;

  static void Reflect(engine::TypeBuilder<CompleteCheck>& t) {
    t.Field("triggeredObjs", &CompleteCheck::triggeredObjs)
        .Field("nextObj", &CompleteCheck::nextObj)
        .Field("nextEvent", &CompleteCheck::nextEvent)
        .Field("completeCheckGO", &CompleteCheck::completeCheckGO);
  }
};

}  // namespace icestand
