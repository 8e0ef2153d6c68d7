#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Object;
struct Sprite;

// What a script target names: an object, a sprite (an entry of a sprite list) or a world point.
struct Target {
  enum class Kind { Object, Sprite, Point };
  Kind kind = Kind::Point;
  Object* object = nullptr;
  const Sprite* sprite = nullptr;  // may be none for an empty sprite slot
  Vec3 point;

  Vec3 WorldPosition() const;  // the object's world position or the point
};

// Script target forms:
//   @Path/To/Object             from a scene root (persistent roots too), active or not
//   @Class                      the object of the live component of that class, active or not
//   @Class.field[i].member ...  through the component's fields, lists and records
//   .../N  .../..  .../Name     child by index, parent, child by name
//   X,Y                         a world point
// A reference to a component stands for its object. False with the reason in `why`.
bool ResolveTarget(const std::string& text, Target& out, std::string& why);

// True when the text has the shape of a target (checked before a script runs).
bool LooksLikeTarget(const std::string& text);

}  // namespace engine
