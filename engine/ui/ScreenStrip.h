#pragma once
#include "engine/core/Component.h"

namespace engine {

// A banner of the game's own (a screen image): while it is shown it keeps a strip at its screen
// edge (`top` or `bottom`) free of the game's view, as an ad network's banner does, and sits in
// that strip, as wide as the screen. The strip's height keeps the image's shape at the screen's
// width; an edge's safe-area inset is added beneath it.
class ScreenStrip : public Component {
  ICE_COMPONENT(ScreenStrip, Component)
 public:
  bool top = false;

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
  void OnDisable() override;  // also on the way to destruction

  static void Reflect(TypeBuilder<ScreenStrip>& t) { t.Field("top", &ScreenStrip::top); }

 private:
  void Apply();
};

}  // namespace engine
