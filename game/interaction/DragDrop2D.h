#pragma once
#include "game/interaction/LineDrawing.h"

namespace icestand {

// A drag handle that draws: while its object is dragged inside the rectangle of `lineDrawArea`
// (children "BL" and "TR"), a line is laid along `startingPoint`, "cream_s" plays and the
// gameplay scene's particles[4] run. Leaving the rectangle ends the line; release puts the
// object back where it was picked up.
class DragDrop2D : public LineDrawing {
  ICE_COMPONENT(DragDrop2D, LineDrawing)
 public:
  engine::Ref<engine::Object> startingPoint;
  engine::Ref<engine::Object> lineDrawArea;
  engine::Vec3 defaultPoition;
  engine::Vec3 offset;
  engine::Vec3 BL, TR;
  bool initLine = false;

  void Start() override;
  void OnPress() override;
  void OnHold() override;
  void OnRelease() override;

  static void Reflect(engine::TypeBuilder<DragDrop2D>& t) {
    t.Field("startingPoint", &DragDrop2D::startingPoint).Field("lineDrawArea", &DragDrop2D::lineDrawArea)
        .Field("defaultPoition", &DragDrop2D::defaultPoition).Field("offset", &DragDrop2D::offset)
        .Field("BL", &DragDrop2D::BL).Field("TR", &DragDrop2D::TR).Field("initLine", &DragDrop2D::initLine);
  }

 private:
  bool InsideArea() const;
  void AddPoint();
  void ResetLine();  // also stops particles[4]
  static void CreamSound(bool play);
};

}  // namespace icestand
