#pragma once
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"

namespace icestand {

// The sauced ice of one cone shape: one picture per sauce bottle.
struct FinalFlavour {
  ICE_RECORD(FinalFlavour)
  std::string flavourShape;  // the cone shape's label
  engine::Slots<const engine::Sprite*> falvourSprites;  // by bottle index

  static void Reflect(engine::RecordBuilder<FinalFlavour>& b) {
    b.Field("flavourShape", &FinalFlavour::flavourShape).Field("falvourSprites", &FinalFlavour::falvourSprites);
  }
};

}  // namespace icestand
