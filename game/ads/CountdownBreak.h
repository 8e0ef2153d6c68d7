#pragma once
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"

namespace icestand {

// The countdown break before an interstitial, the same on both scene controllers, which inherit
// it: AdPanel shows, AdTxt reads "3", "2", "1" a second apart, and at 4 s the panel goes and the
// interstitial is asked for. A member sequence over the controller's own fields: clang's fuzzing
// build cannot compile this coroutine as a function with parameters.
class CountdownBreak {
 public:
  engine::Ref<engine::Object> AdPanel;
  engine::Ref<engine::Text> AdTxt;

  engine::Sequence AdTimer();
};

}  // namespace icestand
