/*
 * Gathers the sprites still referenced by fields of components in the world, skipping objects and
 * components already marked for destruction; a sprite used several times appears once.
 */
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

SpriteSet SpritesInUse() {
  SpriteSet used;
  auto add = [&](const Sprite* s) {
    if (s) used.insert(s);
  };
  World::Get().ForEachObject([&](Object& o) {
    if (o.isPendingDestroy()) return;
    for (auto& c : o.components()) {
      if (c->isPendingDestroy()) continue;
      c->Type().ForEachField([&](const FieldInfo& f) { f.type->ForEachSprite(f.access(c.get()), add); });
    }
  });
  return used;
}

}  // namespace engine
