#pragma once
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace engine {

// A part the scene wires in and the calling code cannot go on without. When it is missing this
// throws GameError, so the engine's call guard ends the calling operation with one error line
// naming the component and the operation, instead of a crash; the game goes on.

// A wired pointer (a camera, a panel, a clip): "<what> is missing".
template <class T>
T& Required(T* part, const char* what) {
  if (!part) throw GameError(std::string(what) + " is missing");
  return *part;
}

// The component of type T on a wired object.
template <class T>
T& Required(Object* object) {
  if (!object) throw GameError(std::string("missing object, expected one with ") + T::StaticType().name);
  T* part = object->GetComponent<T>();
  if (!part) throw GameError("'" + object->name + "' has no " + T::StaticType().name);
  return *part;
}

// The parent of a wired object that must have one.
inline Object& RequiredParent(Object* object) {
  if (!object) throw GameError("missing object, expected a child");
  if (!object->parent()) throw GameError("'" + object->name + "' has no parent");
  return *object->parent();
}

}  // namespace engine
