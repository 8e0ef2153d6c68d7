/*
 * Tests world points against the image's rectangle and builds the tweens that drive its alpha and
 * fill.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

ICE_REGISTER(Image)

bool Image::ContainsScreenPoint(Vec2 world) const {
  Affine m = gameObject()->WorldMatrix();
  // A zero determinant has no inverse to bring the point into local space.
  if (std::abs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing
  Vec2 local = m.Inverse().Apply(world);
  // Size and padding are local units: width 100 with padding 10 accepts x from -60 to 60.
  return std::abs(local.x) <= size.x / 2 + raycastPadding.x && std::abs(local.y) <= size.y / 2 + raycastPadding.y;
}

Tween Tween::Fade(Image* image, float alpha, float duration) {
  if (!image) throw GameError("fade of a missing image");
  // The callbacks test this reference at each step, so once it is empty they read 0 and write
  // nothing.
  Ref<Image> r(image);
  return Tween::Float(
      image->gameObject(), [r] { return r ? r->alpha() : 0.0f; }, [r](float a) { if (r) r->SetAlpha(a); }, alpha,
      duration);
}

Tween Tween::FillAmount(Image* image, float fill, float duration) {
  if (!image) throw GameError("fill of a missing image");
  Ref<Image> r(image);
  return Tween::Float(
      image->gameObject(), [r] { return r ? r->fillAmount : 0.0f; }, [r](float f) { if (r) r->fillAmount = f; },
      fill, duration);
}

}  // namespace engine
