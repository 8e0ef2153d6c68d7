/*
 * Implements a tree of objects in which a parent owns its children, while World, or the caller for
 * a template, owns the root. World position, rotation and scale are not stored but worked out by
 * recursion through the parents. SetActive and SetParent push activation down through
 * RefreshActive, which tells World only about changes. Instantiate clones a tree in separate
 * passes and then attaches it with SetParent.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(std::string n) : name(std::move(n)) {}
Object::~Object() = default;

Affine Object::WorldMatrix() const {
  Affine local = Affine::Trs(localPosition.xy(), localRotation, {localScale.x, localScale.y});
  return parent_ ? parent_->WorldMatrix() * local : local;
}

Vec3 Object::position() const {
  if (!parent_) return localPosition;
  Vec2 p = parent_->WorldMatrix().Apply(localPosition.xy());
  // z simply adds up along the parents; their rotation and scale do not affect it.
  return {p.x, p.y, parent_->position().z + localPosition.z};
}

void Object::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  // Undoes the parent's whole transform, so position() gives the same point back, up to rounding,
  // whenever that matrix can be inverted.
  Vec2 p = parent_->WorldMatrix().Inverse().Apply(world.xy());
  localPosition = {p.x, p.y, world.z - parent_->position().z};
}

float Object::rotation() const {
  return WrapDegrees(parent_ ? parent_->rotation() + localRotation : localRotation);
}

void Object::SetRotation(float worldDegrees) {
  // With the parent at 170, a world angle of -170 gives -340, which wraps to a local 20;
  // rotation() then gets 190 and wraps it back to -170.
  localRotation = WrapDegrees(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec3 Object::lossyScale() const {
  if (!parent_) return localScale;
  Vec3 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Vec2 Object::Right() const {
  Vec2 r = WorldMatrix().ApplyVector({1, 0});
  float len = std::hypot(r.x, r.y);
  // A collapsed x axis has no direction to normalise, so the unrotated one stands in.
  return len > 0 ? Vec2{r.x / len, r.y / len} : Vec2{1, 0};
}

Vec2 Object::WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

void Object::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  // Before the object has come alive only the flag is stored; the first RefreshActive picks it up.
  if (alive_) RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Combines the object's own flag, its parent's state and pending destruction, and calls World only
// when the result changes. Children are visited even when nothing changed here, which also marks
// the whole subtree alive.
void Object::RefreshActive(bool parentActive) {
  alive_ = true;
  bool now = active_ && parentActive && !pendingDestroy_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now) World::Get().Activate(*this);
    else World::Get().Deactivate(*this);
  }
  // An index stays usable if a call made here adds children and the vector reallocates; an
  // iterator would not.
  for (size_t i = 0; i < children_.size(); ++i) {
    Object* child = children_[i].get();
    child->RefreshActive(activeInHierarchy_);
  }
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Starts at parent itself, so an object cannot become its own parent either; a cycle would make
  // every upward walk endless.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) throw GameError("cannot parent '" + name + "' under its own descendant");
  // The world pose depends on the old parents, so it must be read before detaching.
  Vec3 pos = position();
  float rot = rotation();
  Vec3 scale = lossyScale();

  std::unique_ptr<Object> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        // Ownership moves into self before the erase, which would otherwise destroy this object.
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else {
    self = World::Get().DetachRoot(this);
  }
  if (!self) return;
  parent_ = parent;
  if (parent) parent->children_.push_back(std::move(self));
  else World::Get().AddRoot(std::move(self));

  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    // Divides out the new parent's scale: a world scale of 6 under a parent scale of 2 gives a
    // local 3. Where the parent's axis is zero, the world scale is stored undivided.
    Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                  ps.z != 0 ? scale.z / ps.z : scale.z};
  }
  if (alive_) RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

Object* Object::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    throw GameError("child " + std::to_string(index) + " of '" + name + "' out of range (" +
                    std::to_string(childCount()) + " children)");
  return children_[index].get();
}

// Takes the first live child matching each name and does not backtrack: with two children named
// "a", the path "a/b" looks only in the first. An empty path returns this object.
Object* Object::FindChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (auto& c : at->children_)
      if (c->name == part && !c->pendingDestroy_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

Object* Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool Object::isPersistent() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->persistent_;
}

bool Object::isTemplate() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->template_;
}

bool Object::IsPendingDestroy(const Component* c) { return c->pendingDestroy_; }

Component* Object::AddComponent(const TypeInfo& type) {
  if (!type.create) throw GameError("cannot create component of type " + type.name);
  auto c = type.create();
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  World::Get().ComponentAdded(*raw);
  return raw;
}

Component* Object::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->pendingDestroy_ && c->Type().IsA(type)) return c.get();
  return nullptr;
}

Object* CreateObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(std::move(name));
  Object* raw = o.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(o));
  } else {
    World::Get().AddRoot(std::move(o));
  }
  World::Get().Born(*raw);
  return raw;
}

std::unique_ptr<Object> CreateTemplate(std::string name) {
  auto o = std::make_unique<Object>(std::move(name));
  o->template_ = true;
  return o;
}

void Destroy(Object* object) {
  if (object) World::Get().MarkDestroy(*object);
}

void Destroy(Component* component) {
  if (component) World::Get().MarkDestroy(*component);
}

void DontDestroyOnLoad(Object* object) {
  if (object) World::Get().MakePersistent(*object->Root());
}

Object* FindObject(std::string_view name) {
  Object* found = nullptr;
  World::Get().ForEachObject([&](Object& o) {
    // The callback cannot end the walk, so the test of found keeps the first match from being
    // replaced.
    if (!found && o.activeInHierarchy() && !o.isPendingDestroy() && o.name == name) found = &o;
  });
  return found;
}

Object* Instantiate(const Object* original, Object* parent, bool worldPositionStays) {
  if (!original) throw GameError("Instantiate of a missing template");
  // Copies are assembled while the world is "building" so nothing wakes before its fields are set.
  Object* copy = nullptr;
  {
    SceneBuild build;
    std::function<Object*(const Object&, Object*)> clone = [&](const Object& src, Object* under) {
      Object* o = CreateObject(src.name, under);
      o->tag = src.tag;
      o->localPosition = src.localPosition;
      o->localRotation = src.localRotation;
      o->localScale = src.localScale;
      o->SetActive(src.activeSelf());
      for (auto& c : src.components()) {
        if (c->isPendingDestroy()) continue;
        Component* nc = o->AddComponent(c->Type());
        nc->SetEnabled(c->enabled());
      }
      for (auto& ch : src.children())
        if (!ch->isPendingDestroy()) clone(*ch, o);
      return o;
    };
    // Cloned as a root first, so the original's child lists do not grow while they are being read,
    // even when parent lies inside the original.
    copy = clone(*original, nullptr);
    CloneMap map;
    // Pairs each source object and component with its copy. The counters j and k skip items
    // pending destruction just as clone did, which keeps the indexes in step; these filters must
    // change together.
    std::function<void(const Object&, Object&)> collect = [&](const Object& s, Object& d) {
      map.map[&s] = &d;
      size_t j = 0;
      for (auto& c : s.components()) {
        if (c->isPendingDestroy()) continue;
        map.map[c.get()] = d.components()[j++].get();
      }
      size_t k = 0;
      for (auto& ch : s.children()) {
        if (ch->isPendingDestroy()) continue;
        collect(*ch, *d.children()[k++]);
      }
    };
    collect(*original, *copy);
    // Runs only once the map is full, so Copy can look up objects and components anywhere in the
    // tree, including those further on.
    std::function<void(const Object&, Object&)> copyFields = [&](const Object& s, Object& d) {
      size_t j = 0;
      for (auto& c : s.components()) {
        if (c->isPendingDestroy()) continue;
        Component* nc = d.components()[j++].get();
        c->Type().ForEachField([&](const FieldInfo& f) {
          f.type->Copy(f.access(nc), f.access(const_cast<Component*>(c.get())), map);
        });
      }
      size_t k = 0;
      for (auto& ch : s.children()) {
        if (ch->isPendingDestroy()) continue;
        copyFields(*ch, *d.children()[k++]);
      }
    };
    copyFields(*original, *copy);
    if (worldPositionStays) {
      Vec3 p = original->position();
      float r = original->rotation();
      // The copy is still a root, so the world pose can be stored as its local one; SetParent then
      // converts it for the new parent.
      copy->localPosition = p;
      copy->localRotation = r;
    }
    copy->SetParent(parent, worldPositionStays);
  }
  return copy;
}

}  // namespace engine
