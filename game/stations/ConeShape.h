#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/media/SpriteRenderer.h"

namespace icestand {

// One cone of the cone choice, as shown on the reshaping panel.
struct ConeShape {
  ICE_RECORD(ConeShape)
  std::string conId;  // editor label only
  // Activated when chosen; masked while reshaping, unmasked when the shape is done.
  engine::Ref<engine::SpriteRenderer> coneRenderer;
  engine::Slots<const engine::Sprite*> coneFlavours;  // not read in this scene

  static void Reflect(engine::RecordBuilder<ConeShape>& b) {
    b.Field("conId", &ConeShape::conId)
        .Field("coneRenderer", &ConeShape::coneRenderer)
        .Field("coneFlavours", &ConeShape::coneFlavours);
  }
};

}  // namespace icestand
