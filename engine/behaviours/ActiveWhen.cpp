/*
 * Recomputes visibility every frame but calls SetActive only when the result differs.
 */
#include "engine/behaviours/ActiveWhen.h"

namespace engine {

ICE_REGISTER(ActiveWhen)

void ActiveWhen::Update() {
  // An empty allOf keeps the target hidden; a null entry there does too, while one in noneOf is
  // ignored.
  bool show = !allOf.empty();
  for (auto& o : allOf) show = show && o && o->activeInHierarchy();
  for (auto& o : noneOf) show = show && !(o && o->activeInHierarchy());
  if (target && target->activeSelf() != show) target->SetActive(show);
}

}  // namespace engine
