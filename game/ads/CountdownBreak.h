#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"

namespace icestand {

// The countdown break both scene controllers run before an interstitial (their AdTimer): the
// panel shows, "3", "2" and "1" follow a second apart, and at 4 s the panel hides and the
// interstitial is asked for. Started on a controller, it ends with it.
engine::Sequence CountdownBreak(engine::Ref<engine::Object> AdPanel, engine::Ref<engine::Text> AdTxt);

}  // namespace icestand
