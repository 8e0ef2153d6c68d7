/*
 * Builds one JSON trace event describing a resolved script target. A sprite yields its name alone;
 * an object yields its state plus fields for the components it carries, so an absent component
 * leaves no key. A picture without a sprite still has the key, with JSON null as its value.
 */
#include "engine/platform/headless/Dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/media/Animator.h"
#include "engine/media/Picture.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Three decimals, as the trace's time, and never "-0".
double Round(float v) {
  double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  // A value such as -0.0002 rounds to -0.0, which equals 0 and is replaced by plain 0.0.
  return r == 0 ? 0.0 : r;
}
nlohmann::json Triple(Vec3 v) { return {Round(v.x), Round(v.y), Round(v.z)}; }
nlohmann::json SpriteName(const Sprite* s) { return s ? nlohmann::json(s->name) : nlohmann::json(); }
std::string Hex(Color c) {
  // Clamped first so that each channel fits two hex digits: 0.5 gives 127.5, rounded to 128,
  // written 80.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}
}  // namespace

nlohmann::json DumpEvent(const std::string& targetText, const Target& target) {
  nlohmann::json ev = {{"ev", "dump"}, {"target", targetText}};
  if (target.kind == Target::Kind::Sprite) {
    ev["sprite"] = SpriteName(target.sprite);
    return ev;
  }
  // A point target has no object to read, so callers must turn it away first, as the dump command
  // does.
  const Object& o = *target.object;
  ev["path"] = o.Path();
  ev["active"] = o.activeInHierarchy();
  ev["pos"] = Triple(o.position());
  ev["local"] = Triple(o.localPosition);
  ev["rot"] = Round(o.rotation());
  ev["scale"] = Triple(o.localScale);
  ev["tag"] = o.tag;
  int children = 0;
  // Children waiting to be destroyed are not counted.
  for (auto& c : o.children()) children += !c->isPendingDestroy();
  ev["children"] = children;
  if (Picture picture = Picture::Of(&o)) {
    ev["alpha"] = Round(picture.alpha());
    // Only an image has a fill; other pictures leave the key out.
    if (picture.image()) ev["fill"] = Round(picture.image()->fillAmount);
    ev["sprite"] = SpriteName(picture.sprite());
  }
  if (auto* c = o.GetComponent<Collider2D>()) ev["collider"] = c->enabled();
  if (auto* t = o.GetComponent<Text>()) ev["text"] = t->text;
  if (auto* s = o.GetComponent<Slider>()) ev["value"] = Round(s->value);
  if (auto* b = o.GetComponent<Button>()) ev["interactable"] = b->interactable;
  if (auto* l = o.GetComponent<LineRenderer>()) ev["line"] = {{"color", Hex(l->color)}, {"points", l->positionCount()}};
  return ev;
}

}  // namespace engine
