#include "engine/media/SpriteRenderer.h"

namespace engine {

ICE_REGISTER(SpriteRenderer)
ICE_REGISTER(SpriteMask)

namespace tween {

Tween Fade(SpriteRenderer* renderer, float alpha, float duration) {
  if (!renderer) throw GameError("fade of a missing sprite renderer");
  Ref<SpriteRenderer> r(renderer);
  return Tween::Float(
      renderer->gameObject(), [r] { return r ? r->alpha() : 0.0f; }, [r](float a) { if (r) r->SetAlpha(a); },
      alpha, duration);
}

}  // namespace tween

}  // namespace engine
