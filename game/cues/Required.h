#pragma once
#include <string>

#include "engine/core/Errors.h"

namespace icestand {

// A scene-wired pointer that must be there: missing, it ends the calling operation with one
// error line (through the engine's call guard) instead of a crash.
template <class T>
T& Required(T* p, const char* what) {
  if (!p) throw engine::GameError(std::string(what) + " is missing");
  return *p;
}

}  // namespace icestand
