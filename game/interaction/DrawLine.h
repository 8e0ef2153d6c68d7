#pragma once
#include "game/interaction/LineDrawing.h"

namespace icestand {

// Draws a free line wherever the pointer is pressed and moved: each press opens a new line
// object, kept after the press ends.
class DrawLine : public LineDrawing {
  ICE_COMPONENT(DrawLine, LineDrawing)
 public:
  void Update() override;
  static void Reflect(engine::TypeBuilder<DrawLine>&) {}

 private:
  void ResetLine();
};

}  // namespace icestand
