/*
 * Finds the controls of a scene, reads what they call when pressed, and works out whether and
 * where a press would reach one. CallOf reduces the two kinds of button to a single Call, on which
 * both the searches by operation and the test for a covering control rest. World points go through
 * the main camera to be checked against the viewport and the ad banners. PressPoint tries the
 * wanted spot with Pressable first and falls back on a grid over the control's area. Nothing is
 * cached, so an answer holds only for the scene as it is at the call.
 */
#include "game/autoplay/Controls.h"

#include <algorithm>
#include <functional>

#include "engine/core/World.h"
#include "engine/routing/Pointer.h"
#include "engine/media/Picture.h"
#include "engine/view/Camera.h"
#include "engine/physics/Colliders.h"
#include "engine/platform/testads/TestAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/interaction/MyButton.h"

namespace icestand::autoplay {

namespace {

// What a control does when pressed: one named operation on a target.
struct Call {
  const engine::Object* target = nullptr;
  const std::string* operation = nullptr;
  int arg = kAnyArg;
};

// Only the first wired call of a screen button counts, and a Button with no wiring falls through
// to MyButton. A wired argument that is not an integer is reported as kAnyArg. The pointers in
// `out` lead into the component, so they must be used before it changes or goes; on false `out` is
// left untouched.
bool CallOf(const engine::Object* o, Call& out) {
  if (auto* b = o->GetComponent<engine::Button>(); b && !b->onClick.calls.empty()) {
    const engine::WiredCall& c = b->onClick.calls.front();
    out = {c.target.get(), &c.operation, c.arg.kind == engine::ArgKind::Int ? c.arg.i : kAnyArg};
    return true;
  }
  if (auto* w = o->GetComponent<MyButton>()) {
    out = {w->targetObject.get(), &w->methodName, w->parameterInt};
    return true;
  }
  return false;
}

// Operations are compared as text because each component holds its own string, while the targets
// must be the same object. A control that calls nothing matches nothing, not even itself.
bool SameCall(const engine::Object* a, const engine::Object* b) {
  Call ca, cb;
  return CallOf(a, ca) && CallOf(b, cb) && ca.target == cb.target && *ca.operation == *cb.operation &&
         ca.arg == cb.arg;
}

// Controls under root (or in the whole scene) in scene order; only shown ones unless hiddenToo.
void ForEachControl(const engine::Object* root, bool hiddenToo,
                    const std::function<void(engine::Object&, const Call&)>& fn) {
  // Objects about to be destroyed are skipped even with hiddenToo.
  auto visit = [&](engine::Object& o) {
    Call c;
    if ((hiddenToo || o.activeInHierarchy()) && !o.isPendingDestroy() && CallOf(&o, c)) fn(o, c);
  };
  if (!root) {
    engine::World::Get().ForEachObject(visit);
    return;
  }
  // Children are walked below hidden objects too, since the filtering is left to visit. The root
  // itself comes first, so a search can find the very object it starts from.
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    visit(const_cast<engine::Object&>(o));
    for (auto& child : o.children()) walk(*child);
  };
  walk(*root);
}

}  // namespace

engine::Vec2 ScreenPoint(engine::Vec3 world) {
  if (engine::Camera* camera = engine::Camera::main()) return camera->WorldToScreenPoint(world).xy();
  return {};
}

bool OnScreen(engine::Vec3 world) {
  engine::Camera* camera = engine::Camera::main();
  // Without this test ScreenPoint would hand back its default point, which says nothing about
  // `world` but might fall inside the viewport.
  if (!camera) return false;
  float x, y, w, h;
  camera->Viewport(x, y, w, h);
  engine::Vec2 p = ScreenPoint(world);
  // The edges count as inside: a viewport at x 100 with width 600 takes 100 to 700.
  return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

engine::Vec3 Centre(const engine::Object* o) {
  if (auto* collider = o->GetComponent<engine::Collider2D>()) {
    std::vector<engine::Vec2> outline = collider->WorldPolygon();
    if (!outline.empty()) {
      engine::Vec2 sum;
      // This is the mean of the corners, not the centre of the area: (0,0), (2,0), (2,2), (0,2)
      // give (1,1).
      for (engine::Vec2 p : outline) sum = sum + p;
      sum = sum * (1.0f / static_cast<float>(outline.size()));
      return {sum.x, sum.y, 0};
    }
  }
  return o->position();
}

bool Shown(const engine::Object* o) {
  return o && o->activeInHierarchy() && !o->isPendingDestroy() && engine::Picture::Of(o).alpha() >= 0.9f;
}

bool ColliderOn(const engine::Object* o) {
  for (auto* c : o->GetComponents<engine::Collider2D>())
    if (c->enabled()) return true;
  return false;
}

// Under an ad network's banner: a press there is the banner's.
bool UnderBanner(engine::Vec3 world) {
  // With no current network there is no banner to avoid. The strips are compared with a screen
  // point, hence the conversion from world units.
  auto* net = engine::ads::TestAdNetwork::Current();
  if (!net) return false;
  engine::Vec2 p = ScreenPoint(world);
  for (const auto& strip : net->visibleBanners())
    if (strip.rect.Contains(p)) return true;
  return false;
}

// `seen` stands in for the control only in the picture test; the control itself must still be
// active and interactable.
bool Pressable(const engine::Object* control, engine::Vec3 at, const engine::Object* seen) {
  if (!control->activeInHierarchy() || !Shown(seen ? seen : control) || !OnScreen(at) || UnderBanner(at)) return false;
  if (auto* b = control->GetComponent<engine::Button>(); b && !b->interactable) return false;
  // Another control on top is accepted when its target, operation and argument are the same, as
  // pressing it has the same effect. An empty spot is a miss.
  const engine::Object* top = engine::Pointer::TopmostAt(at.xy());
  return top && (top == control || SameCall(top, control));
}

namespace {

// The corners of what takes the control's presses (its screen rectangle, else its collider's
// bounds), world units: a bottom-left corner and the two edges from it.
bool PressArea(const engine::Object* control, engine::Vec2& origin, engine::Vec2& across, engine::Vec2& up) {
  // The object's matrix brings in its rotation and scale, so the two edges may be slanted. A size
  // of 200 by 100 without padding gives local corners from (-100,-50) to (100,50).
  if (auto* image = control->GetComponent<engine::Image>(); image && image->raycastTarget) {
    engine::Affine m = control->WorldMatrix();
    engine::Vec2 half = image->size * 0.5f + image->raycastPadding;
    origin = m.Apply({-half.x, -half.y});
    across = m.Apply({half.x, -half.y}) - origin;
    up = m.Apply({-half.x, half.y}) - origin;
    return true;
  }
  // The first enabled collider with an outline decides. Its bounds can take in places outside the
  // shape itself; PressPoint drops those because it tests each grid point with Pressable.
  for (auto* collider : control->GetComponents<engine::Collider2D>()) {
    std::vector<engine::Vec2> outline = collider->WorldPolygon();
    if (!collider->enabled() || outline.empty()) continue;
    engine::Vec2 lo = outline.front(), hi = outline.front();
    for (engine::Vec2 p : outline) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    origin = lo;
    across = {hi.x - lo.x, 0};
    up = {0, hi.y - lo.y};
    return true;
  }
  return false;
}

}  // namespace

std::optional<engine::Vec3> PressPoint(const engine::Object* control, engine::Vec3 at, const engine::Object* seen) {
  if (Pressable(control, at, seen)) return at;
  // These conditions fail alike at every point, so a search would be wasted. A banner or a cover
  // depends on the spot and is left to the grid.
  if (!control->activeInHierarchy() || !Shown(seen ? seen : control)) return std::nullopt;
  engine::Vec2 origin, across, up;
  if (!PressArea(control, origin, across, up)) return std::nullopt;
  // A grid over the area; a point counts when it and its four neighbours all reach the control,
  // so the press lands inside the part left uncovered rather than on its edge.
  constexpr int kCells = 16;
  auto point = [&](int i, int j) {
    // Samples sit in the middle of their cells: i = 0 lies 0.5 / 16 = 0.03125 along the edge and i
    // = 15 at 0.96875.
    engine::Vec2 p = origin + across * ((i + 0.5f) / kCells) + up * ((j + 0.5f) / kCells);
    return engine::Vec3{p.x, p.y, at.z};
  };
  bool reaches[kCells][kCells];
  // The whole grid is tested before choosing, because each candidate needs the results of its
  // neighbours. That makes 256 Pressable calls.
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) reaches[i][j] = Pressable(control, point(i, j), seen);
  auto inside = [&](int i, int j) { return i >= 0 && j >= 0 && i < kCells && j < kCells && reaches[i][j]; };
  std::optional<engine::Vec3> best;
  float bestDistance = 0;
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      // A neighbour off the grid counts as unreachable, so the outermost ring is never chosen, and
      // a free strip less than three cells wide yields no point.
      if (!inside(i, j) || !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1)) continue;
      engine::Vec3 p = point(i, j);
      float d = engine::Distance(p.xy(), at.xy());
      if (!best || d < bestDistance) best = p, bestDistance = d;
    }
  return best;
}

engine::Object* ControlCalling(const engine::Object* root, const std::string& operation, int arg, bool hiddenToo) {
  engine::Object* found = nullptr;
  // The walk has no early stop, so the `!found` test is what keeps the first match from being
  // overwritten by later ones.
  ForEachControl(root, hiddenToo, [&](engine::Object& o, const Call& c) {
    if (!found && *c.operation == operation && (arg == kAnyArg || c.arg == arg)) found = &o;
  });
  return found;
}

std::vector<int> ArgsCalling(const engine::Object* root, const std::string& operation) {
  std::vector<int> args;
  // Repeated arguments stay in the list.
  ForEachControl(root, false, [&](engine::Object&, const Call& c) {
    if (*c.operation == operation) args.push_back(c.arg);
  });
  return args;
}

}  // namespace icestand::autoplay
