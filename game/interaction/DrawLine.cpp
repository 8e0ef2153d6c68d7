/*
 * Each frame handles press, hold and release in that order, so a press opens its line before the
 * same frame's hold adds a point to it.
 */
#include "game/interaction/DrawLine.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/services/Log.h"

namespace icestand {

ICE_REGISTER(DrawLine)

namespace {
std::string Describe(engine::Vec3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}
}  // namespace

void DrawLine::Update() {
  if (engine::Input::pointerWentDown()) OpenLine(PointerAtDepth(engine::Camera::main(), 0));
  if (engine::Input::pointerHeld()) {
    engine::Vec3 p = PointerAtDepth(thisCamera.get(), thisCamera ? thisCamera->nearClipPlane : 0);
    // Points within the threshold of the last one are dropped, so a pointer held still adds
    // nothing.
    if (Accept(p)) {
      engine::Log::Info(Describe(p));
      if (isDrawLine) UpdateLine();
    }
  }
  if (engine::Input::pointerWentUp()) ResetLine();
}

// The line object stays; lineCount and lastPos carry over to the next line.
void DrawLine::ResetLine() {
  linePoints.clear();
  isDrawLine = false;
}

}  // namespace icestand
