#pragma once
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace icestand {

// The component of type T that a station expects on a wired object; its absence (or the
// object's) ends the calling operation with one error line through the engine's call guard.
template <class T>
T& Need(engine::Object* object) {
  if (!object) throw engine::GameError(std::string("missing object, expected one with ") + T::StaticType().name);
  T* part = object->GetComponent<T>();
  if (!part) throw engine::GameError("'" + object->name + "' has no " + T::StaticType().name);
  return *part;
}

// The parent of an object that must have one.
inline engine::Object& ParentOf(engine::Object* object) {
  if (!object) throw engine::GameError("missing object, expected a child");
  if (!object->parent()) throw engine::GameError("'" + object->name + "' has no parent");
  return *object->parent();
}

}  // namespace icestand
