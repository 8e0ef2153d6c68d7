#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/SpriteSource.h"
#include "engine/core/Tween.h"

namespace engine {

struct Sprite;

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
template <>
struct EnumNames<MaskInteraction> {
  static constexpr std::pair<const char*, MaskInteraction> values[] = {
      {"none", MaskInteraction::None},
      {"insideMask", MaskInteraction::VisibleInsideMask},
      {"outsideMask", MaskInteraction::VisibleOutsideMask}};
};

// Draws a sprite in the world at its object's transform, by `sortingOrder` (higher on top,
// then scene order). With VisibleInsideMask it shows only inside the rectangle of an active SpriteMask
// (and its trail); with VisibleOutsideMask only outside them (whole while no mask is active).
class SpriteRenderer : public Component, public SpriteSource {
  ICE_COMPONENT(SpriteRenderer, Component)
 public:
  const Sprite* sprite = nullptr;
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  MaskInteraction maskInteraction = MaskInteraction::None;

  const Sprite* shownSprite() const override { return sprite; }
  bool shownMirrored() const override { return flipX; }

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  static void Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder).Field("flipX", &SpriteRenderer::flipX)
        .Field("maskInteraction", &SpriteRenderer::maskInteraction);
  }
};

// A rectangular mask (`size` in local units, centred) for renderers set to show inside or outside it.
class SpriteMask : public Component {
  ICE_COMPONENT(SpriteMask, Component)
 public:
  static constexpr size_t kMaxTrail = 512;
  Vec2 size{1, 1};
  // With keepTrail, every place the mask has passed over stays a window too (a reveal that lasts):
  // its world centres, one each time it has moved a quarter of its size.
  bool keepTrail = false;
  std::vector<Vec2> trail;
  void Update() override;
  static void Reflect(TypeBuilder<SpriteMask>& t) {
    t.Field("size", &SpriteMask::size).Field("keepTrail", &SpriteMask::keepTrail);
  }
};

}  // namespace engine
