#pragma once
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Text.h"

namespace icestand {

// The countdown break before an interstitial, the same in both scenes that have one: `panel`
// shows, `text` reads "3", "2", "1" a second apart, and at 4 s the panel goes and the
// interstitial is asked for.
engine::Sequence CountdownBreak(engine::Ref<engine::Object> panel, engine::Ref<engine::Text> text);

}  // namespace icestand
