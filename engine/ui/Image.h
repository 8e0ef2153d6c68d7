#pragma once
#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace engine {

struct Sprite;

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
  static constexpr std::pair<const char*, FillMethod> values[] = {
      {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial", FillMethod::Radial360}};
};

// A screen picture (on a canvas), `size` in canvas units centred on its object.
// `fillAmount` (0..1) shows part of it by `fillMethod`; `overrideSprite` replaces the picture
// while set; `preserveAspect` fits the sprite inside `size` keeping its shape. With
// `raycastTarget` it takes pointer presses, over its rectangle grown by `raycastPadding` on each
// side (a thin control's press area made as tall as a finger).
class Image : public Component {
  ICE_COMPONENT(Image, Component)
 public:
  const Sprite* sprite = nullptr;
  const Sprite* overrideSprite = nullptr;
  Color color;
  Vec2 size{100, 100};
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool raycastTarget = true;
  Vec2 raycastPadding{0, 0};

  const Sprite* shownSprite() const { return overrideSprite ? overrideSprite : sprite; }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  bool ContainsScreenPoint(Vec2 world) const;  // world point inside its rectangle

  static void Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite).Field("overrideSprite", &Image::overrideSprite)
        .Field("color", &Image::color).Field("size", &Image::size).Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod).Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect).Field("raycastTarget", &Image::raycastTarget)
        .Field("raycastPadding", &Image::raycastPadding);
  }
};

}  // namespace engine
