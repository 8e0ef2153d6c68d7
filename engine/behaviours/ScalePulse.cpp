/*
 * Creates one endless scale tween on first enable, then only pauses and resumes it.
 */
#include "engine/behaviours/ScalePulse.h"

namespace engine {

ICE_REGISTER(ScalePulse)

void ScalePulse::OnEnable() {
  // Resuming keeps the first start scale, so peaks don't compound.
  if (begun_) {
    tween_.SetPaused(false);
    return;
  }
  begun_ = true;
  Object* o = gameObject();
  Vec3 s = o->localScale;
  // Each leg takes half the period: 0.6 gives 0.3 s up, 0.3 s down.
  tween_ = Tween::Scale(o, {s.x * scale, s.y * scale, s.z}, period / 2)
               .SetEase(Ease::InOutSine)
               .SetLoops(-1, true);
}

void ScalePulse::OnDisable() { tween_.SetPaused(true); }

}  // namespace engine
