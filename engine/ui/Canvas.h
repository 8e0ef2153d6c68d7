#pragma once
#include "engine/core/Component.h"

namespace engine {

// The screen canvas: its children are laid out in canvas units (a 1080 x 1920 reference
// screen) and drawn over the world, in child order. Its object's scale maps canvas units to
// world units; the canvas sets that itself from `referenceHeight` and the main camera.
class Canvas : public Component {
  ICE_COMPONENT(Canvas, Component)
 public:
  float referenceHeight = 1920;
  int sortingOrder = 0;  // higher canvases draw (and take presses) above lower ones
  void Awake() override;
  void Update() override;
  // Places a top-level canvas on the main camera (x, y) and scales it to canvas units;
  // a canvas inside another canvas is left to its parent.
  void Fit();
  float unitsToWorld() const;  // world units per canvas unit
  static Canvas* Of(const Object* o);  // nearest canvas above o (or on it), or none

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceHeight", &Canvas::referenceHeight).Field("sortingOrder", &Canvas::sortingOrder);
  }
};

}  // namespace engine
