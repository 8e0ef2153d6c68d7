#pragma once
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Animator.h"
#include "engine/view/Camera.h"

namespace icestand {

// What the line-drawing components share: a template cloned for each line, the accepted points
// of the current line, and the rule that copies new points into the line's renderer.
// `lineCount` and `lastPos` carry over from one line to the next.
class LineDrawing : public engine::Component {
  ICE_COMPONENT(LineDrawing, engine::Component)
 public:
  static constexpr float kFar = std::numeric_limits<float>::max();

  engine::Ref<engine::Object> line;
  engine::Ref<engine::Object> lineParent;
  float startWidth = 1;
  float endWidth = 1;
  float threshold = 0.001f;
  std::vector<engine::Vec3> linePoints;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::Camera> thisCamera;
  int lineCount = 0;
  engine::Vec3 lastPos{kFar, kFar, kFar};
  engine::Ref<engine::Object> currLine;
  bool isDrawLine = false;

  void Awake() override;

  static void Reflect(engine::TypeBuilder<LineDrawing>& t) {
    t.Field("line", &LineDrawing::line).Field("lineParent", &LineDrawing::lineParent)
        .Field("startWidth", &LineDrawing::startWidth).Field("endWidth", &LineDrawing::endWidth)
        .Field("threshold", &LineDrawing::threshold).Field("linePoints", &LineDrawing::linePoints)
        .Field("lineRenderer", &LineDrawing::lineRenderer).Field("thisCamera", &LineDrawing::thisCamera)
        .Field("lineCount", &LineDrawing::lineCount).Field("lastPos", &LineDrawing::lastPos)
        .Field("currLine", &LineDrawing::currLine).Field("isDrawLine", &LineDrawing::isDrawLine);
  }

 protected:
  // Clones `line` under `lineParent` and starts it at `start` (renderer position 0).
  void OpenLine(engine::Vec3 start);
  // Accepts p when it lies farther than `threshold` from `lastPos`; true when accepted.
  bool Accept(engine::Vec3 p);
  // Copies the points from `lineCount` on into the renderer, with the widths.
  void UpdateLine();
};

// The pointer's world point at a screen depth, through a camera.
engine::Vec3 PointerAtDepth(const engine::Camera* camera, float depth);

}  // namespace icestand
