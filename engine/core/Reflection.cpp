/*
 * Turns JSON and text into typed values and looks up types, fields and operations by name.
 * LoadFields matches each JSON key to a field and hands the value to that field's type, whose Load
 * checks the shape before writing. Failures travel up as LoadError with a path that grows at each
 * level. Lookups of members start at a type and go on through its bases.
 */
#include "engine/core/Reflection.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/services/JsonText.h"

namespace engine {

// Reads a list such as "Idle, Run = 5, Jump" into Idle 0, Run 5 and Jump 6: a member without a
// value takes the one after its predecessor's. A comma at the end adds no member.
std::vector<std::pair<std::string, long long>> detail::ParseEnumMembers(const char* list) {
  std::vector<std::pair<std::string, long long>> out;
  auto trim = [](std::string_view s) {
    size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
    return a == std::string_view::npos ? std::string_view() : s.substr(a, b - a + 1);
  };
  long long next = 0;
  std::string_view rest = list;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view member = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    size_t eq = member.find('=');
    // Base 0 lets the prefix choose the base: 0x10 is 16 and 010 is 8.
    if (eq != std::string_view::npos) next = std::strtoll(std::string(trim(member.substr(eq + 1))).c_str(), nullptr, 0);
    out.emplace_back(std::string(trim(member.substr(0, eq))), next++);
  }
  return out;
}

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Bool: return "bool";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
  }
  return "?";
}

bool Arg::Parse(ArgKind kind, const std::string& text, Arg& out) {
  out = Arg{};
  out.kind = kind;
  char* end = nullptr;
  // strtol and strtof set errno on a range error but do not clear it on success, so an old value
  // would fail good input.
  errno = 0;
  switch (kind) {
    case ArgKind::None: return text.empty();
    case ArgKind::Int: {
      long v = std::strtol(text.c_str(), &end, 10);
      // *end catches trailing text such as "12x". Empty text needs its own test, because strtol
      // then returns 0 with end at the terminator. The bounds matter where long is wider than 32
      // bits.
      if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
      out.i = static_cast<int>(v);
      return true;
    }
    case ArgKind::Float: {
      float v = std::strtof(text.c_str(), &end);
      if (text.empty() || *end || errno) return false;
      out.f = v;
      return true;
    }
    case ArgKind::Bool:
      if (text == "true" || text == "1") out.b = true;
      else if (text == "false" || text == "0") out.b = false;
      else return false;
      return true;
    case ArgKind::String: out.s = text; return true;
  }
  return false;
}

// The nearest type is searched first, so a derived field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& op) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (auto it = t->operations.find(op); it != t->operations.end()) return &it->second;
  return nullptr;
}

// Compares addresses, not names, so a type must be described by a single TypeInfo.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (auto& f : fields) fn(f);
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

// Keeps the pointer, so the TypeInfo must outlive its use here; a second type of the same name
// replaces the first.
void TypeRegistry::Add(TypeInfo* type) { types_[type->name] = type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

void LoadFields(void* owner, const std::vector<const FieldInfo*>& fields, const Json& json, LoadContext& ctx,
                std::string_view typeName) {
  if (!json.is_object()) throw LoadError("", "expected an object of " + std::string(typeName) + " fields");
  // Values are written one at a time, so a failure leaves the fields already loaded changed.
  // Fields that the JSON does not name keep their values.
  for (auto& [key, value] : json.items()) {
    const FieldInfo* field = nullptr;
    // The scan runs to the end, so the last field of that name wins; in a list ordered like
    // ForEachField that is the most derived one.
    for (auto* f : fields)
      if (f->name == key) field = f;
    if (!field) throw LoadError("/" + key, "unknown field '" + key + "' of " + std::string(typeName));
    try {
      field->type->Load(field->access(owner), value, ctx);
    } catch (LoadError& e) {
      // Puts this key before the path from below: an error at "/x" inside "pos" becomes "/pos/x".
      throw LoadError("/" + key + e.path, e.what());
    }
  }
}

namespace {
[[noreturn]] void Expected(const char* what, const Json& j) {
  throw LoadError("", std::string("expected ") + what + ", got " + Excerpt(j));
}
float Number(const Json& j) {
  if (!j.is_number()) Expected("a number", j);
  float f = 0;
  if (!JsonToFloat(j, f)) Expected("a number in the float range", j);
  return f;
}
}  // namespace

void ValueTypeFor<int>::Load(void* v, const Json& j, LoadContext&) const {
  if (!j.is_number_integer()) Expected("an integer", j);
  // An unsigned value above the int range is swapped for INT64_MAX, since a huge one would not fit
  // long long and could turn into a valid-looking number; the next check rejects it.
  long long n = j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX ? INT64_MAX : j.get<long long>();
  if (n < INT32_MIN || n > INT32_MAX) Expected("an integer in the int range", j);
  *static_cast<int*>(v) = static_cast<int>(n);
}
void ValueTypeFor<float>::Load(void* v, const Json& j, LoadContext&) const { *static_cast<float*>(v) = Number(j); }
void ValueTypeFor<bool>::Load(void* v, const Json& j, LoadContext&) const {
  if (!j.is_boolean()) Expected("true or false", j);
  *static_cast<bool*>(v) = j.get<bool>();
}
void ValueTypeFor<std::string>::Load(void* v, const Json& j, LoadContext&) const {
  if (!j.is_string()) Expected("a string", j);
  *static_cast<std::string*>(v) = j.get<std::string>();
}
void ValueTypeFor<Vec2>::Load(void* v, const Json& j, LoadContext&) const {
  // Both numbers are read before the assignment, so a bad one leaves the old vector in place.
  if (!j.is_array() || j.size() != 2) Expected("[x, y]", j);
  *static_cast<Vec2*>(v) = {Number(j[0]), Number(j[1])};
}
void ValueTypeFor<Vec3>::Load(void* v, const Json& j, LoadContext&) const {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) Expected("[x, y, z]", j);
  *static_cast<Vec3*>(v) = {Number(j[0]), Number(j[1]), j.size() == 3 ? Number(j[2]) : 0.0f};
}
void ValueTypeFor<Color>::Load(void* v, const Json& j, LoadContext&) const {
  if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      unsigned long x = std::strtoul(s.c_str() + 1, &end, 16);
      if (*end == 0) {
        // Six digits get an opaque alpha: "#ff8000" becomes ff8000ff, which gives red 1, green
        // 128/255, blue 0 and alpha 1.
        if (s.size() == 7) x = (x << 8) | 0xff;
        *static_cast<Color*>(v) = {((x >> 24) & 0xff) / 255.0f, ((x >> 16) & 0xff) / 255.0f,
                                   ((x >> 8) & 0xff) / 255.0f, (x & 0xff) / 255.0f};
        return;
      }
    }
    Expected("\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]", j);
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Expected("[r, g, b, a]", j);
  *static_cast<Color*>(v) = {Number(j[0]), Number(j[1]), Number(j[2]), j.size() == 4 ? Number(j[3]) : 1.0f};
}
// Null clears the sprite without asking ctx. A key is resolved by ctx, and if that throws, the old
// pointer stays.
void ValueTypeFor<const Sprite*>::Load(void* v, const Json& j, LoadContext& ctx) const {
  if (j.is_null()) {
    *static_cast<const Sprite**>(v) = nullptr;
    return;
  }
  if (!j.is_string()) Expected("a sprite key", j);
  *static_cast<const Sprite**>(v) = ctx.FindSprite(j.get<std::string>());
}
void ValueTypeFor<const AudioClip*>::Load(void* v, const Json& j, LoadContext& ctx) const {
  if (j.is_null()) {
    *static_cast<const AudioClip**>(v) = nullptr;
    return;
  }
  if (!j.is_string()) Expected("a clip key", j);
  *static_cast<const AudioClip**>(v) = ctx.FindClip(j.get<std::string>());
}

}  // namespace engine
