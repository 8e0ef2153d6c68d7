/*
 * Connects a control to named operations on other objects. Load checks the JSON calls and, once a
 * target path resolves, matches the operation and its argument type against the target's
 * components. Invoke then sends each call as a message, in list order, and a call without a target
 * is logged while the rest still go out.
 */
#include "engine/core/Wiring.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/services/JsonText.h"
#include "engine/services/Log.h"

namespace engine {

void Wiring::Invoke() const {
  for (auto& call : calls) {
    if (Object* target = call.target.get()) SendMessage(target, call.operation, call.arg);
    else Log::Error("Control wiring for " + call.operation + " has no target");
  }
}

void Wiring::Invoke(const Arg& value) const {
  for (auto& call : calls) {
    Object* target = call.target.get();
    if (!target) {
      Log::Error("Control wiring for " + call.operation + " has no target");
      continue;
    }
    // A call with its own argument keeps it; otherwise the control's value goes through.
    Arg arg = call.arg.kind != ArgKind::None ? call.arg : value;
    // The first component that has the operation decides the conversion of a float: for a Bool,
    // 0.5 is false and 0.6 true; for an Int, 2.9 becomes 2. arg is a copy for this call, so the
    // next one starts from the original value.
    for (auto& c : target->components())
      if (auto* op = c->Type().FindOperation(call.operation)) {
        if (op->arg == ArgKind::Bool && arg.kind == ArgKind::Float) arg = Arg::Bool(arg.f > 0.5f);
        if (op->arg == ArgKind::Int && arg.kind == ArgKind::Float) arg = Arg::Int(static_cast<int>(arg.f));
        break;
      }
    SendMessage(target, call.operation, arg);
  }
}

void ValueTypeFor<Wiring>::Load(void* v, const Json& j, LoadContext& ctx) const {
  auto& wiring = *static_cast<Wiring*>(v);
  wiring.calls.clear();
  if (!j.is_array()) throw LoadError("", "expected a list of {\"target\", \"op\", \"arg\"} calls");
  // Sized in full before the loop because the resolve callbacks keep pointers to the elements,
  // which growing the list would invalidate.
  wiring.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& c = j[i];
    std::string at = "/" + std::to_string(i);
    if (!c.is_object() || !c.contains("target") || !c["target"].is_string() || !c.contains("op") ||
        !c["op"].is_string())
      throw LoadError(at, "expected {\"target\": path, \"op\": name, \"arg\": value}");
    for (auto& [key, value] : c.items())
      if (key != "target" && key != "op" && key != "arg") throw LoadError(at + "/" + key, "unknown key '" + key + "'");
    WiredCall* call = &wiring.calls[i];
    call->operation = c["op"].get<std::string>();
    Json arg = c.contains("arg") ? c["arg"] : Json();
    std::string path = c["target"].get<std::string>();
    try {
    ctx.ResolveObject(path, [call, arg, at, path](Object* o) {
      const OperationInfo* op = nullptr;
      for (auto& comp : o->components())
        if ((op = comp->Type().FindOperation(call->operation))) break;
      if (!op) throw LoadError(at + "/op", "no component of '" + path + "' has an operation " + call->operation);
      call->target = o;
      if (arg.is_null()) {
        call->arg = Arg{};
        return;
      }
      int whole = 0;
      float number = 0;
      // The argument must match the operation's declared kind. An operation that takes none
      // matches no branch, so giving it anything but null is an error.
      bool ok = (op->arg == ArgKind::Int && JsonToInt(arg, whole)) ||
                (op->arg == ArgKind::Float && JsonToFloat(arg, number)) ||
                (op->arg == ArgKind::Bool && arg.is_boolean()) || (op->arg == ArgKind::String && arg.is_string());
      if (!ok)
        throw LoadError(at + "/arg", call->operation + " takes " + ArgKindName(op->arg) + ", got " + Excerpt(arg));
      switch (op->arg) {
        case ArgKind::Int: call->arg = Arg::Int(whole); break;
        case ArgKind::Float: call->arg = Arg::Float(number); break;
        case ArgKind::Bool: call->arg = Arg::Bool(arg.get<bool>()); break;
        case ArgKind::String: call->arg = Arg::String(arg.get<std::string>()); break;
        case ArgKind::None: break;
      }
    });
    } catch (LoadError& e) {
      // Errors thrown by the callback carry their own path and pass through unchanged.
      if (e.path.empty()) throw LoadError(at + "/target", e.what());  // the path itself did not resolve
      throw;
    }
  }
}

void ValueTypeFor<Wiring>::Copy(void* d, const void* s, const CloneMap& m) const {
  auto& dst = *static_cast<Wiring*>(d);
  dst = *static_cast<const Wiring*>(s);
  // The plain assignment leaves the copy aimed at the source's targets, so each one goes through
  // the clone map.
  for (auto& c : dst.calls) c.target = m.Remap(c.target.get());
}

}  // namespace engine
