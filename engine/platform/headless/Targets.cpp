/*
 * Turns the text of a script target into an object, a sprite or a world point. ResolveTarget tries
 * the forms in a fixed order: a point, the ad controls, a path from a scene root, then a component
 * class followed by fields, indices and child steps. The class form moves a Cursor along that
 * chain, and both path forms share Walk. Failures come back as a reason in `why`, which also
 * carries a path's failure into the class attempt. Object and sprite results are raw pointers,
 * good only while what they point to lives.
 */
#include "engine/platform/headless/Targets.h"

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/view/Camera.h"
#include "engine/platform/testads/TestAdNetwork.h"

namespace engine {

namespace {

// The whole text must be a number: strtof stops at the first character it cannot use, so "2,3" or
// "5px" leaves `end` short of the terminator.
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return *end == 0;
}

bool ParseIndex(const std::string& s, size_t& out) {
  // At most nine digits, so stoul can neither throw nor overflow; signs and spaces are refused.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return false;
  out = std::stoul(s);
  return true;
}

bool ParsePoint(const std::string& text, Vec3& out) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  float x = 0, y = 0;
  if (!ParseFloat(text.substr(0, comma), x) || !ParseFloat(text.substr(comma + 1), y)) return false;
  out = {x, y, 0};
  return true;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// One step below or above an object: a child by name, else ".." or a child index.
Object* Step(Object* from, const std::string& segment, std::string& why) {
  // Names go first, so a child named "2" is chosen over the child at index 2.
  for (auto& c : from->children())
    if (c->name == segment && !c->isPendingDestroy()) return c.get();
  if (segment == "..") {
    if (!from->parent()) why = "'" + from->Path() + "' has no parent";
    return from->parent();
  }
  size_t index;
  if (ParseIndex(segment, index)) {
    if (index < static_cast<size_t>(from->childCount())) return from->GetChild(static_cast<int>(index));
    why = "'" + from->Path() + "' has " + std::to_string(from->childCount()) + " children, no child " + segment;
    return nullptr;
  }
  why = "'" + from->Path() + "' has no child '" + segment + "'";
  return nullptr;
}

Object* Walk(Object* from, const std::vector<std::string>& segments, size_t first, std::string& why) {
  // A failed step makes `from` null, which ends the loop with that step's reason in `why`.
  for (size_t i = first; from && i < segments.size(); ++i) from = Step(from, segments[i], why);
  return from;
}

// `why` tells how the path failed below a root of that name (empty when there is none).
Object* FindByPath(const std::string& path, std::string& why) {
  auto segments = Split(path, '/');
  for (auto& root : World::Get().roots()) {
    if (root->isPendingDestroy() || root->name != segments[0]) continue;
    std::string failed;
    // Several roots may share a name: the search goes on past one where the rest of the path
    // fails, and the first failure is kept as the reason.
    if (Object* o = Walk(root.get(), segments, 1, failed)) return o;
    if (why.empty()) why = failed;
  }
  return nullptr;
}

Component* FindLive(const TypeInfo& type) {
  Component* found = nullptr;
  World::Get().ForEachObject([&](Object& o) {
    if (found || o.isPendingDestroy()) return;
    for (auto& c : o.components())
      if (!c->isPendingDestroy() && c->Type().IsA(type)) {
        found = c.get();
        return;
      }
  });
  return found;
}

// Where navigation stands: a component, a field value, or an object.
struct Cursor {
  Component* component = nullptr;
  void* value = nullptr;
  const ValueType* type = nullptr;
  Object* object = nullptr;
  std::string at;  // the target text so far, for messages
};

Object* AsObject(const Cursor& c, std::string& why) {
  if (c.object) return c.object;
  if (c.component) return c.component->gameObject();
  if (Object* o = c.type->AsObject(c.value)) return o;
  why = c.type->Name() == "reference" ? c.at + " is empty" : c.at + " is a " + c.type->Name() + ", not an object";
  return nullptr;
}

bool Member(Cursor& c, const std::string& name, std::string& why) {
  if (c.component) {
    const FieldInfo* f = c.component->Type().FindField(name);
    if (!f) return why = c.component->Type().name + " has no field '" + name + "'", false;
    c.value = f->access(c.component);
    c.type = f->type;
    // The cursor now stands on the field's value; component must be cleared, since the next Member
    // call looks at it first.
    c.component = nullptr;
  } else if (c.value) {
    const ValueType* t = nullptr;
    void* v = c.type->Member(c.value, name, &t);
    if (!v) return why = c.at + " (" + c.type->Name() + ") has no member '" + name + "'", false;
    c.value = v;
    c.type = t;
  } else {
    return why = c.at + " is an object; fields are reached from @Class", false;
  }
  c.at += "." + name;
  return true;
}

bool Element(Cursor& c, size_t index, std::string& why) {
  // Lists are known by the prefix of their type name; rfind from position 0 tests only the start.
  if (!c.value || c.type->Name().rfind("list of ", 0) != 0) return why = c.at + " is not a list", false;
  size_t count = c.type->Count(c.value);
  const ValueType* t = nullptr;
  void* v = index < count ? c.type->Element(c.value, index, &t) : nullptr;
  if (!v) return why = c.at + " has " + std::to_string(count) + " entries, no [" + std::to_string(index) + "]", false;
  c.value = v;
  c.type = t;
  c.at += "[" + std::to_string(index) + "]";
  return true;
}

// For "Board.cells[2].view/Icon" the class is Board, Member steps to cells, Element to entry 2 and
// Member to view; the '/' then turns the cursor into an object, and Walk takes everything after it
// as child steps, so no field can follow. A bare class name skips the loop and gives the
// component's object.
bool ResolveClassForm(const std::string& body, Target& out, std::string& why) {
  size_t end = body.find_first_of(".[/");
  std::string className = body.substr(0, end);
  const TypeInfo* type = TypeRegistry::Get().Find(className);
  if (!type) {
    // A reason already present comes from a root that matched by name, and it tells more than an
    // unknown class would.
    if (why.empty()) why = "no object or component type '" + className + "'";
    return false;
  }
  why.clear();
  Cursor c;
  c.component = FindLive(*type);
  c.at = "@" + className;
  if (!c.component) return why = "no live " + className, false;

  size_t i = end;
  while (i != std::string::npos && i < body.size()) {
    char op = body[i];
    if (op == '/') {
      Object* o = AsObject(c, why);
      if (!o) return false;
      Object* r = Walk(o, Split(body.substr(i + 1), '/'), 0, why);
      if (!r) return false;
      out.kind = Target::Kind::Object;
      out.object = r;
      return true;
    }
    size_t next = body.find_first_of(".[/", i + 1);
    if (op == '.') {
      if (!Member(c, body.substr(i + 1, next == std::string::npos ? next : next - i - 1), why)) return false;
      i = next;
    } else {  // '['
      size_t close = body.find(']', i);
      size_t index;
      if (close == std::string::npos || !ParseIndex(body.substr(i + 1, close - i - 1), index))
        return why = "bad index after " + c.at, false;
      if (!Element(c, index, why)) return false;
      i = close + 1;
    }
  }
  // A sprite is a target kind of its own, so it is taken before AsObject is asked for an object.
  if (c.value && c.type->Name() == "sprite") {
    out.kind = Target::Kind::Sprite;
    out.sprite = c.type->AsSprite(c.value);
    return true;
  }
  out.object = AsObject(c, why);
  out.kind = Target::Kind::Object;
  return out.object != nullptr;
}

// The test ad network's controls: the close control of the shown full-screen ad, the banner.
bool ResolveAdTarget(const std::string& name, Target& out, std::string& why) {
  auto* net = ads::TestAdNetwork::Current();
  Vec2 screen;
  if (name == "AdClose") {
    if (!net || !net->showing()) return why = "no full-screen ad is shown", false;
    if (!net->showing()->closeShown()) return why = "the ad's close control is not shown yet", false;
    screen = net->closeControl().Centre();
  } else {
    auto strips = net ? net->visibleBanners() : std::vector<ads::TestAdNetwork::Strip>{};
    if (strips.empty()) return why = "no banner is shown", false;
    screen = strips.front().rect.Centre();
  }
  // Back to the world point that the runner's press turns into this screen pixel.
  Camera* camera = Camera::main();
  if (!camera) return why = "no camera to place " + name, false;
  out.kind = Target::Kind::Point;
  out.point = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  out.point.z = 0;
  return true;
}

}  // namespace

// Read at call time, so an object that has moved since it was resolved gives its present place.
Vec3 Target::WorldPosition() const { return kind == Kind::Object && object ? object->position() : point; }

bool LooksLikeTarget(const std::string& text) {
  Vec3 p;
  // Checks the shape only and never looks at the scene, so a target that passes may still fail to
  // resolve; a lone "@" does not pass.
  return (text.size() > 1 && text[0] == '@') || ParsePoint(text, p);
}

bool ResolveTarget(const std::string& text, Target& out, std::string& why) {
  out = Target{};
  if (!text.empty() && text[0] != '@') {
    if (!ParsePoint(text, out.point)) return why = "expected @Path, @Class or X,Y", false;
    out.kind = Target::Kind::Point;
    return true;
  }
  std::string body = text.substr(1);
  if (body.empty()) return why = "empty target", false;
  // These two names are taken before the scene is searched, so they cannot reach a root of the
  // same name.
  if (body == "AdClose" || body == "AdBanner") return ResolveAdTarget(body, out, why);
  // A root's name wins over a class of the same name; the text is read as a class only when the
  // path fails.
  if (Object* o = FindByPath(body, why)) {
    out.kind = Target::Kind::Object;
    out.object = o;
    return true;
  }
  return ResolveClassForm(body, out, why);
}

}  // namespace engine
