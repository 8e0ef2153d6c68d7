/*
 * Records the trail of a moving mask and builds the tween that fades a sprite renderer.
 */
#include "engine/media/SpriteRenderer.h"

#include <algorithm>

namespace engine {

ICE_REGISTER(SpriteRenderer)
ICE_REGISTER(SpriteMask)

void SpriteMask::Update() {
  if (!keepTrail || trail.size() >= kMaxTrail) return;
  Vec2 at = gameObject()->position().xy();
  // The shorter side decides: a 2 by 1 mask adds a point after moving more than 0.25.
  float step = std::min(size.x, size.y) / 4;
  if (trail.empty() || Distance(trail.back(), at) > step) trail.push_back(at);
}

Tween Tween::Fade(SpriteRenderer* renderer, float alpha, float duration) {
  if (!renderer) throw GameError("fade of a missing sprite renderer");
  // The Ref lets both callbacks do nothing once the renderer is gone.
  Ref<SpriteRenderer> r(renderer);
  return Tween::Float(
      renderer->gameObject(), [r] { return r ? r->alpha() : 0.0f; }, [r](float a) { if (r) r->SetAlpha(a); },
      alpha, duration);
}

}  // namespace engine
