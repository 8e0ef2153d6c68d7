#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/media/SpriteRenderer.h"

namespace icestand {

// What the stations need of one mould, filled in the scene editor.
struct MouldData {
  ICE_RECORD(MouldData)
  std::string mouldID;  // editor label only
  // The mould that is filled: children 0..3 mark the pour points of layers 0..3, children from 4 on
  // are the ice pieces. Carries a collider, a body and a Collisions router; tag "waterMould".
  engine::Ref<engine::Object> mouldObject;
  engine::Slots<engine::Ref<engine::SpriteRenderer>> waterLayers;      // 0..3, faded in per pour
  engine::Slots<engine::Ref<engine::SpriteRenderer>> iceSpriteRender;  // given iceLayers, faded in
  engine::Slots<const engine::Sprite*> iceLayers;                      // at least as many as iceSpriteRender

  static void Reflect(engine::RecordBuilder<MouldData>& b) {
    b.Field("mouldID", &MouldData::mouldID)
        .Field("mouldObject", &MouldData::mouldObject)
        .Field("waterLayers", &MouldData::waterLayers)
        .Field("iceSpriteRender", &MouldData::iceSpriteRender)
        .Field("iceLayers", &MouldData::iceLayers);
  }
};

}  // namespace icestand
