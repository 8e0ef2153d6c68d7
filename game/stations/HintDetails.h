#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/media/SpriteRenderer.h"

namespace icestand {

// The order hint: its three pictures and the choices an order is drawn from. The lists hold
// the order catalogue in the same order as the topping scene's lists.
struct HintDetails {
  ICE_RECORD(HintDetails)
  std::string hintName;  // editor label only
  engine::Ref<engine::SpriteRenderer> cone;
  engine::Ref<engine::SpriteRenderer> iceShape;
  engine::Ref<engine::SpriteRenderer> ribbon;
  engine::Slots<const engine::Sprite*> coneBg;     // cone styles
  engine::Slots<const engine::Sprite*> iceStyle;   // ice shapes
  engine::Slots<const engine::Sprite*> iceRibbon;  // ribbons

  static void Reflect(engine::RecordBuilder<HintDetails>& b) {
    b.Field("hintName", &HintDetails::hintName)
        .Field("cone", &HintDetails::cone)
        .Field("iceShape", &HintDetails::iceShape)
        .Field("ribbon", &HintDetails::ribbon)
        .Field("coneBg", &HintDetails::coneBg)
        .Field("iceStyle", &HintDetails::iceStyle)
        .Field("iceRibbon", &HintDetails::iceRibbon);
  }
};

}  // namespace icestand
