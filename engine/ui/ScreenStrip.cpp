/*
 * Sizes the strip in pixels, reserves it, then places the image there through the main camera. The
 * reservation comes first because the camera's viewport, and with it the conversion to world
 * points, depends on the reserved strips.
 */
#include "engine/ui/ScreenStrip.h"

#include "engine/core/Object.h"
#include "engine/services/Screen.h"
#include "engine/ui/Image.h"
#include "engine/view/Camera.h"

namespace engine {

ICE_REGISTER(ScreenStrip)

void ScreenStrip::Apply() {
  Object* o = gameObject();
  Image* image = o->GetComponent<Image>();
  Camera* cam = Camera::main();
  if (!image || !cam || cam->orthographicSize <= 0 || image->size.x <= 0 || image->size.y <= 0) return;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A 640 x 100 image on a screen 1080 px wide gives 168.75 px.
  float strip = w * image->size.y / image->size.x;
  float inset = top ? Screen::safeInsets().top : Screen::safeInsets().bottom;
  // Both edges are passed on each call, with 0 for the one not in use.
  Screen::SetReserved(top ? strip + inset : 0, top ? 0 : strip + inset, this);
  // Into the strip (which lies outside the view, at the same scale): its centre, its height.
  float y = top ? h - inset - strip / 2 : inset + strip / 2;
  Vec3 centre = cam->ScreenToWorldPoint({w / 2, y, 0}), edge = cam->ScreenToWorldPoint({w / 2, y + strip / 2, 0});
  float parent = o->parent() ? o->parent()->lossyScale().y : 1;
  if (parent == 0) return;
  // The two points are half a strip apart, so twice their distance is its world height; dividing
  // by the image's height and the parent's scale leaves the local scale.
  float k = 2 * (edge.y - centre.y) / (image->size.y * parent);
  o->localScale = {k, k, o->localScale.z};
  o->SetPosition({centre.x, centre.y, o->position().z});
}

void ScreenStrip::OnDisable() { Screen::SetReserved(0, 0, this); }

}  // namespace engine
