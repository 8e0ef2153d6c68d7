/*
 * Finds trigger overlaps between colliders and tells the components on both objects when a contact
 * begins or ends. Pass takes the live colliders with their world polygons, sweeps them for
 * overlapping pairs and compares these with the contacts stored by earlier passes. Register and
 * Unregister keep the shared list matched to the colliders that exist. Vanish covers a collider
 * about to be destroyed, which must send its leave events before Unregister drops its contacts.
 */
#include "engine/physics/Contacts.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Geometry.h"

namespace engine {

namespace {

struct Contact {
  Ref<Collider2D> a, b;          // a was created before b
  const Collider2D *ka, *kb;     // identity only, never dereferenced
};

struct State {
  std::vector<Collider2D*> colliders;  // every existing collider, in creation order
  std::vector<Contact> contacts;
};
State& S() {
  static State* s = new State;  // outlives every object, even at exit
  return *s;
}

using Key = std::pair<const Collider2D*, const Collider2D*>;
// Ordered by address, so (a, b) and (b, a) give the same key; event order does not come from it.
Key KeyOf(const Collider2D* a, const Collider2D* b) { return a < b ? Key{a, b} : Key{b, a}; }

bool Live(const Collider2D* c) {
  const Object* o = c ? c->gameObject() : nullptr;
  return o && c->enabled() && !c->isPendingDestroy() && o->activeInHierarchy() && !o->isPendingDestroy();
}

// Every component of self's object hears about other, unless it or its object is on the way out.
void Deliver(Collider2D& self, Collider2D& other, bool enter) {
  Object* o = self.gameObject();
  if (!o || o->isPendingDestroy()) return;
  // Copied first, since a handler that adds a component would otherwise change the list during the
  // loop.
  std::vector<Component*> targets;
  for (auto& c : o->components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (c->isPendingDestroy() || o->isPendingDestroy() || !o->activeInHierarchy()) continue;
    if (enter) Guarded(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    else Guarded(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
  }
}

void DeliverLeave(const Contact& k) {
  Collider2D *a = k.a.get(), *b = k.b.get();
  if (a && b) {
    Deliver(*a, *b, false);
    Deliver(*b, *a, false);
  }
}

struct Entry {
  Collider2D* collider;
  geometry::Polygon polygon;
  geometry::Bounds bounds;
  bool body;
  bool trigger;
};

// Pairs that overlap now, as indices into entries (creation order), sorted.
std::vector<std::pair<size_t, size_t>> OverlappingPairs(const std::vector<Entry>& e) {
  std::vector<size_t> byX(e.size());
  for (size_t i = 0; i < e.size(); ++i) byX[i] = i;
  std::sort(byX.begin(), byX.end(), [&](size_t l, size_t r) { return e[l].bounds.min.x < e[r].bounds.min.x; });
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i < byX.size(); ++i) {
    const Entry& a = e[byX[i]];
    // Entries are sorted by left edge, so the first one starting at or past a's right edge ends
    // the search. With a spanning 0 to 2, entries starting at 1 and 1.5 are tested and one at 2
    // stops the loop.
    for (size_t j = i + 1; j < byX.size() && e[byX[j]].bounds.min.x < a.bounds.max.x; ++j) {
      const Entry& b = e[byX[j]];
      if (!(a.trigger || b.trigger) || !(a.body || b.body)) continue;
      if (a.collider->gameObject() == b.collider->gameObject()) continue;
      if (a.bounds.min.y >= b.bounds.max.y || b.bounds.min.y >= a.bounds.max.y) continue;
      if (!geometry::OverlapProper(a.polygon, b.polygon)) continue;
      // The sweep meets pairs in x order; putting the smaller index first, then sorting the list,
      // restores creation order for the events.
      pairs.emplace_back(std::min(byX[i], byX[j]), std::max(byX[i], byX[j]));
    }
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

void DeliverContacts() {
  State& s = S();
  std::vector<Entry> entries;
  entries.reserve(s.colliders.size());
  for (Collider2D* c : s.colliders) {
    if (!Live(c)) continue;
    Entry e{c, c->WorldPolygon(), {}, c->gameObject()->GetComponent(Rigidbody2D::StaticType()) != nullptr,
            c->isTrigger};
    if (!geometry::HasArea(e.polygon)) continue;  // flattened or empty: touches nothing
    e.bounds = geometry::Bounds::Of(e.polygon);
    entries.push_back(std::move(e));
  }
  auto pairs = OverlappingPairs(entries);
  std::set<Key> now;
  for (auto [i, j] : pairs) now.insert(KeyOf(entries[i].collider, entries[j].collider));

  // Leaves first: pairs that no longer overlap, or whose collider is off, hidden or gone.
  std::vector<Contact> ended;
  std::set<Key> kept;
  auto& list = s.contacts;
  for (auto it = list.begin(); it != list.end();) {
    Key key = KeyOf(it->ka, it->kb);
    // A collider that is no longer live got no entry, so its pairs are missing from now and end
    // here too.
    if (it->a && it->b && now.count(key)) {
      kept.insert(key);
      ++it;
    } else {
      // Taken out of the stored list before any event is sent, because a handler can lead to
      // Vanish or Unregister, which edit that list.
      ended.push_back(*it);
      it = list.erase(it);
    }
  }
  for (const Contact& k : ended) DeliverLeave(k);

  // Then enters, in creation order; a collider switched off by an earlier event enters nothing.
  for (auto [i, j] : pairs) {
    Collider2D *a = entries[i].collider, *b = entries[j].collider;
    if (kept.count(KeyOf(a, b)) || !Live(a) || !Live(b)) continue;
    // Stored before the enter events, so if a handler leads to Vanish for either collider, the
    // contact is found and the leave is sent.
    s.contacts.push_back({a, b, a, b});
    Deliver(*a, *b, true);
    Deliver(*b, *a, true);
  }
}

}  // namespace

namespace Contacts {

void Pass() { DeliverContacts(); }
// Forgets contacts without leave events; pairs that still overlap enter again on the next Pass.
void Reset() { S().contacts.clear(); }

void Register(Collider2D& c) { S().colliders.push_back(&c); }

void Unregister(Collider2D& c) {
  State& s = S();
  s.colliders.erase(std::remove(s.colliders.begin(), s.colliders.end(), &c), s.colliders.end());
  // Matches on the raw addresses and sends no events.
  s.contacts.erase(std::remove_if(s.contacts.begin(), s.contacts.end(),
                                  [&](const Contact& k) { return k.ka == &c || k.kb == &c; }),
                   s.contacts.end());
}

void Vanish(Collider2D& c) {
  State& s = S();
  std::vector<Collider2D*> partners;
  // Contacts are erased and partners gathered before anything is delivered, so handlers cannot
  // disturb this loop and the next Pass does not send the same leave again.
  for (auto it = s.contacts.begin(); it != s.contacts.end();) {
    if (it->ka == &c || it->kb == &c) {
      if (Collider2D* p = (it->ka == &c ? it->b : it->a).get()) partners.push_back(p);
      it = s.contacts.erase(it);
    } else {
      ++it;
    }
  }
  for (Collider2D* p : partners) Deliver(*p, c, false);
}

}  // namespace Contacts

}  // namespace engine
