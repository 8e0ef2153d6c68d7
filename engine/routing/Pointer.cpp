/*
 * Turns the frame's pointer input into press, hold and release callbacks on one object, and passes
 * app focus changes to live components. Route runs focus first, then picks the pressed object with
 * TopmostAt and remembers it in the shared state, so holds and the release go to that object
 * without a new hit test. Reset drops that state without sending a release.
 */
#include "engine/routing/Pointer.h"

#include <array>

#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/services/Trace.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/view/Camera.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

struct State {
  bool pressing = false;  // a press is in progress (it may have hit nothing)
  Ref<Object> target;
};
State& S() {
  static State s;
  return s;
}

enum class Event { Press, Hold, Release };

// Enabled components of the object get the event, while it stays shown and alive.
void Deliver(Object* o, Event ev) {
  if (!o || !o->activeInHierarchy() || o->isPendingDestroy()) return;
  // A handler may add or remove components, so the list is copied first and each entry is checked
  // again just before its call.
  std::vector<Ref<Component>> targets;
  for (auto& c : o->components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || c->isPendingDestroy() || !c->enabled() || o->isPendingDestroy() || !o->activeInHierarchy()) continue;
    switch (ev) {
      case Event::Press: Guarded(c, "OnPress", [&] { c->OnPress(); }); break;
      case Event::Hold: Guarded(c, "OnHold", [&] { c->OnHold(); }); break;
      case Event::Release: Guarded(c, "OnRelease", [&] { c->OnRelease(); }); break;
    }
  }
}

void Press() {
  State& s = S();
  s.pressing = true;
  // The target is stored before delivery, so pressed() already names the object inside OnPress.
  s.target = Pointer::TopmostAt(Camera::PointerWorldPoint());
  Deliver(s.target.get(), Event::Press);
}

void Release() {
  State& s = S();
  Object* o = s.target.get();
  // The state is cleared before delivery, so pressed() returns none inside OnRelease.
  s.pressing = false;
  s.target = nullptr;
  Deliver(o, Event::Release);
}

void RouteFocus() {
  bool focused;
  while (Input::TakeFocusEvent(focused)) {
    Trace::Emit({{"ev", "focus"}, {"focused", focused}});
    // Receivers are gathered before any is called, so no handler runs inside the world walk. The
    // list is rebuilt for each queued focus event.
    std::vector<Ref<Component>> live;
    World::Get().ForEachObject([&](Object& o) {
      if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
      for (auto& c : o.components())
        if (c->isActiveAndEnabled()) live.emplace_back(c.get());
    });
    for (auto& ref : live)
      if (Component* c = ref.get(); c && c->isActiveAndEnabled())
        Guarded(c, "OnAppFocus", [&] { c->OnAppFocus(focused); });
  }
}

void RouteFrame() {
  // Runs before the pause test, so focus changes still arrive while the game is paused.
  RouteFocus();
  if (World::Get().paused()) return;  // a paused game takes no touches
  State& s = S();
  bool down = Input::pointerWentDown(), up = Input::pointerWentUp(), held = Input::pointerHeld();
  // An earlier press ends before a new one starts, so a release and a press in one frame reach
  // their own objects in order.
  if (s.pressing && up) Release();
  if (down) {
    Press();
    if (!held) Release();  // pressed and let go within one frame
  } else if (s.pressing && held) {
    if (Object* o = s.target.get(); o && o->isPendingDestroy()) s.target = nullptr;  // destroyed: the press ends
    Deliver(s.target.get(), Event::Hold);
  }
}

// Lexicographic draw rank, higher on top: {layer, sortingOrder, scene index, scene index}.
using Rank = std::array<long, 4>;

}  // namespace

namespace Pointer {

void Route() { RouteFrame(); }
void Reset() { S() = State{}; }

Object* TopmostAt(Vec2 world) {
  Object* best = nullptr;
  Rank bestRank{};
  long index = 0;
  std::vector<std::pair<const Canvas*, long>> canvasIndex;
  World::Get().ForEachObject([&](Object& o) {
    // Counts hidden objects too, so the index is the place in the walk.
    long at = index++;
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    Canvas* canvas = Canvas::Of(&o);
    if (canvas && canvas->gameObject() == &o) {
      canvas->Fit();
      canvasIndex.emplace_back(canvas, at);
    }
    if (canvas && !canvas->enabled()) return;  // its screen is not drawn

    bool hit = false;
    auto colliders = o.GetComponents<Collider2D>();
    // Once an object has a collider its Image is not tried, even if every collider is disabled.
    if (!colliders.empty()) {
      for (Collider2D* c : colliders)
        if (c->enabled() && c->OverlapPoint(world)) hit = true;
    } else if (canvas) {
      Image* image = o.GetComponent<Image>();
      hit = image && image->enabled() && image->raycastTarget && image->ContainsScreenPoint(world);
    }
    if (!hit) return;

    Rank rank;
    if (canvas) {
      long canvasAt = 0;
      for (auto& [c, i] : canvasIndex)
        if (c == canvas) canvasAt = i;
      // The first entry decides before any sorting order: {1, 0, 5, 7} on a canvas beats {0, 100,
      // 9, 0} in the world.
      rank = {1, canvas->sortingOrder, canvasAt, at};
    } else {
      SpriteRenderer* r = o.GetComponent<SpriteRenderer>();
      rank = {0, r ? r->sortingOrder : 0, at, 0};
    }
    // The test for no best yet matters: a first hit with sortingOrder -1 ranks below the zeroed
    // bestRank.
    if (!best || rank > bestRank) {
      best = &o;
      bestRank = rank;
    }
  });
  return best;
}

Object* pressed() { return S().target.get(); }

}  // namespace Pointer

}  // namespace engine
