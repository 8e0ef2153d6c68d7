/*
 * Clones a line object for each stroke and feeds accepted points to its renderer. OpenLine must
 * precede UpdateLine, which needs the renderer found there.
 */
#include "game/interaction/LineDrawing.h"

#include "engine/input/Input.h"
#include "engine/core/Required.h"

namespace icestand {

using engine::Required;

ICE_REGISTER(LineDrawing)

engine::Vec3 PointerAtDepth(const engine::Camera* camera, float depth) {
  engine::Vec2 m = engine::Input::pointerPosition();
  return Required(camera, "the camera").ScreenToWorldPoint({m.x, m.y, depth});
}

void LineDrawing::Awake() { thisCamera = engine::Camera::main(); }

void LineDrawing::OpenLine(engine::Vec3 start) {
  currLine = engine::Instantiate(line.get(), lineParent.get(), true);
  lineRenderer = currLine->GetComponent<engine::LineRenderer>();
  Required(lineRenderer.get(), "the line's renderer").SetPosition(0, start);
  isDrawLine = true;
}

bool LineDrawing::Accept(engine::Vec3 p) {
  // lastPos starts at the largest float values, so the very first point passes.
  if (engine::Distance(lastPos, p) <= threshold) return false;
  lastPos = p;
  linePoints.push_back(p);
  return true;
}

void LineDrawing::UpdateLine() {
  engine::LineRenderer& r = Required(lineRenderer.get(), "the line's renderer");
  r.startWidth = startWidth;
  r.endWidth = endWidth;
  int count = static_cast<int>(linePoints.size());
  r.SetPositionCount(count);
  // After an old line of 50 points, the new line's first update copies nothing and sets lineCount
  // to 1; index 0 already holds OpenLine's start.
  for (int i = lineCount; i < count; ++i) r.SetPosition(i, linePoints[i]);
  lineCount = count;
}

}  // namespace icestand
