#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

// A control's wiring to named operations: each call is a named message to its target.
// Scene file form: [{"target": "Path/To/Object", "op": "Play", "arg": 2}, ...].
struct WiredCall {
  Ref<Object> target;
  std::string operation;
  Arg arg;
};

struct Wiring {
  std::vector<WiredCall> calls;
  void Invoke() const;
  // Invoke with a value for calls whose target operation takes one (sliders: float or bool).
  void Invoke(const Arg& value) const;
  bool empty() const { return calls.empty(); }
};

template <>
struct ValueTypeFor<Wiring> : ValueType {
  std::string Name() const override { return "wiring"; }
  void Load(void* v, const Json& j, LoadContext& ctx) const override;
  void Copy(void* d, const void* s, const CloneMap& m) const override;
};

}  // namespace engine
