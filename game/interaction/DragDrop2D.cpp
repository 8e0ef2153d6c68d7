/*
 * Each held frame moves the object first and then tests its new position, so the line follows
 * where the object is now. Inside the area the first frame opens a line, and each frame offers
 * startingPoint's position to it. Outside, or on release, the point list is emptied and the next
 * entry opens a new line. initLine marks whether the current visit already has its line.
 */
#include "game/interaction/DragDrop2D.h"

#include "engine/core/Errors.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/services/Log.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/interaction/ControllerSlots.h"

namespace icestand {

ICE_REGISTER(DragDrop2D)

namespace {
engine::Vec3 CornerOf(const engine::Object& area, const char* name) {
  engine::Object* corner = area.FindChild(name);
  if (!corner) throw engine::GameError("the drawing area " + area.name + " has no child \"" + name + "\"");
  return corner->localPosition;
}
engine::ParticleSystem& Sprinkles() { return *GameParticles(*GamePlayInstance(), 4); }
}  // namespace

void DragDrop2D::Start() {
  engine::Object& area = *lineDrawArea;
  BL = CornerOf(area, "BL");
  TR = CornerOf(area, "TR");
}

void DragDrop2D::OnPress() {
  if (AdsPanelOpen::IsAdsPanelOpen) return;
  defaultPoition = gameObject()->position();
  // Press and hold must use the same depth, 10, or the offset would not fit the later pointer
  // points.
  offset = gameObject()->position() - PointerAtDepth(engine::Camera::main(), 10);
}

void DragDrop2D::OnHold() {
  if (AdsPanelOpen::IsAdsPanelOpen) return;
  Sprinkles().Play();
  gameObject()->SetPosition(PointerAtDepth(engine::Camera::main(), 10) + offset);
  if (InsideArea()) {
    if (!initLine) {
      OpenLine(startingPoint->position());
      initLine = true;
      CreamSound(true);
    }
    AddPoint();
  } else {
    ResetLine();
    initLine = false;
    CreamSound(false);
  }
}

void DragDrop2D::OnRelease() {
  if (AdsPanelOpen::IsAdsPanelOpen) return;
  ResetLine();
  initLine = false;
  gameObject()->SetPosition(defaultPoition);
  CreamSound(false);
}

bool DragDrop2D::InsideArea() const {
  engine::Vec3 p = gameObject()->localPosition;
  // Both sides are local positions, so the object and the corners need matching parent frames; a
  // point exactly on an edge counts as outside.
  return BL.x < p.x && p.x < TR.x && BL.y < p.y && p.y < TR.y;
}

void DragDrop2D::AddPoint() {
  // Accept runs first and records the point even when no line can be updated.
  if (Accept(startingPoint->position()) && isDrawLine && lineRenderer) UpdateLine();
}

void DragDrop2D::ResetLine() {
  Sprinkles().Stop();
  linePoints.clear();
  isDrawLine = false;
}

// Found by name each time: the squeeze may come and go with its scene.
void DragDrop2D::CreamSound(bool play) {
  engine::Object* holder = engine::FindObject("cream_s");
  auto* sound = holder ? holder->GetComponent<engine::AudioSource>() : nullptr;
  if (!sound) {
    engine::Log::Info("Cream Sound Missing");
    return;
  }
  if (play) sound->Play();
  else sound->Stop();
}

}  // namespace icestand
