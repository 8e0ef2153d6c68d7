/*
 * Describes C++ classes at run time so that JSON can fill their fields, templates can be copied
 * and operations called by name, without per-class loading code. A component's static Reflect runs
 * once against a TypeBuilder and fills a TypeInfo; its fields pair an accessor (owner pointer to
 * field pointer) with a shared ValueType. From there data travels as void*: the accessor finds the
 * address and the ValueType casts it back to load, copy or search it, with lists and records
 * passing the work on to their parts. Failed loads throw LoadError, whose path grows on the way
 * out. Types must be registered before a scene names them, which ICE_REGISTER does during static
 * initialisation.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Object;
struct Sprite;
struct AudioClip;
using Json = nlohmann::json;

// ---- Operation arguments -------------------------------------------------------------------
enum class ArgKind { None, Int, Bool, Float, String };
const char* ArgKindName(ArgKind k);

// A tagged value: only the member that matches `kind` carries data, the others keep their
// defaults.
struct Arg {
  ArgKind kind = ArgKind::None;
  int i = 0;
  bool b = false;
  float f = 0;
  std::string s;
  static Arg Int(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; return a; }
  static Arg Bool(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; return a; }
  static Arg Float(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; return a; }
  static Arg String(std::string v) { Arg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
  // Parses text as the given kind; false on a malformed value.
  static bool Parse(ArgKind kind, const std::string& text, Arg& out);
};

// `arg` tells a caller which kind of Arg to build. `call` reads the member for that kind without
// checking Arg::kind, so Arg::Int(3) handed to a float operation would arrive as 0.
struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

// ---- Loading and cloning support -------------------------------------------------------------
// A problem in a scene file: `path` is the JSON path below the failing value.
struct LoadError : std::runtime_error {
  LoadError(std::string path, const std::string& what) : std::runtime_error(what), path(std::move(path)) {}
  // Relative to whoever catches the error. A value that is itself wrong throws with "", and the
  // enclosing loaders prepend their own step, so "" becomes "/2" for the third element of a list.
  std::string path;
};

// What field loaders need from the scene loader: deferred references and assets.
class LoadContext {
 public:
  // `assign` may throw LoadError. SceneLoader runs it before the Resolve call returns, since it
  // already holds all field loading back until its objects exist; the error therefore still passes
  // through the enclosing loaders and gains its path.
  virtual ~LoadContext() = default;
  // Resolves an object path ("Root/Child", from a scene root) once every object exists.
  virtual void ResolveObject(const std::string& path, std::function<void(Object*)> assign) = 0;
  // Resolves the root of a prefab's template (a reusable object kept outside the scene).
  virtual void ResolvePrefab(const std::string& name, std::function<void(Object*)> assign) = 0;
  virtual const Sprite* FindSprite(const std::string& key) = 0;
  virtual const AudioClip* FindClip(const std::string& key) = 0;
};

// Maps template objects and components to their copies while instantiating.
struct CloneMap {
  // Original address to copy address. The value is cast straight from void* to T*, so the address
  // stored for an entry must be the one a T* to the copy would hold.
  std::unordered_map<const void*, void*> map;
  template <class T>
  T* Remap(T* p) const {
    auto it = map.find(p);
    // A pointer without an entry comes back unchanged, so a reference that leads out of the copied
    // tree keeps its original target.
    return it == map.end() ? p : static_cast<T*>(it->second);
  }
};

// The reflected type of a field value: how to load, copy and navigate it.
class ValueType {
 public:
  virtual ~ValueType() = default;
  virtual std::string Name() const = 0;
  // `value` must point to a live object of exactly the type this ValueType stands for; nothing
  // checks it after the cast from void*. Bad input is reported by throwing LoadError.
  virtual void Load(void* value, const Json& json, LoadContext& ctx) const = 0;
  virtual void Copy(void* dst, const void* src, const CloneMap& map) const = 0;
  // Navigation (runner targets): lists, record members, references.
  virtual size_t Count(const void*) const { return 0; }
  // Element and Member return null when there is no such part and then leave the type pointer
  // unset, so callers must test the result before using the type.
  virtual void* Element(void*, size_t, const ValueType**) const { return nullptr; }
  virtual void* Member(void*, std::string_view, const ValueType**) const { return nullptr; }
  virtual Object* AsObject(const void*) const { return nullptr; }
  virtual const Sprite* AsSprite(const void*) const { return nullptr; }
  // Every sprite the value refers to (itself, a list's elements, a record's fields).
  virtual void ForEachSprite(const void*, const std::function<void(const Sprite*)>&) const {}
};

// Left undefined on purpose of the specialisations: a field whose type has none fails to compile
// instead of failing during a load.
template <class T, class = void>
struct ValueTypeFor;  // specialised below and by records/enums
template <class T>
const ValueType& ValueTypeOf() {
  // One instance per type, built on first use and kept until exit, which is why FieldInfo can hold
  // a plain pointer to it.
  static const ValueTypeFor<T> instance;
  return instance;
}

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // The void* must be what the builder expects: a Component* for component fields, a pointer to
  // the record itself for record fields. Passing a derived component pointer directly could give
  // the wrong address.
  std::function<void*(void*)> access;  // owner pointer -> field pointer
};

// ---- Component types ---------------------------------------------------------------------------
struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  // Stays empty for abstract classes; SceneLoader tests it before it accepts a type from a file.
  std::function<std::unique_ptr<Component>()> create;
  // Only the fields this class declares itself; inherited ones are reached through `base`.
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, OperationInfo> operations;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(const std::string& op) const;
  bool IsA(const TypeInfo& other) const;
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;  // base first
};

class TypeRegistry {
 public:
  // Called through ICE_REGISTER while statics of different .cpp files are being initialised in no
  // fixed order, so the registry must not rely on another file's static being ready.
  static TypeRegistry& Get();
  void Add(TypeInfo* type);
  const TypeInfo* Find(std::string_view name) const;
  const std::map<std::string, TypeInfo*, std::less<>>& all() const { return types_; }

 private:
  // std::less<> lets a string_view be looked up without building a std::string. The order is by
  // name, whatever order the types registered in.
  std::map<std::string, TypeInfo*, std::less<>> types_;
};

namespace detail {
template <class T, class R>
OperationInfo MakeOperation(std::string name, R (T::*fn)()) {
  OperationInfo op;
  op.name = std::move(name);
  // The cast is unchecked: the component must really be a T, so take the operation from the
  // component's own type. Whatever the method returns is dropped.
  op.call = [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); };
  return op;
}
template <class T, class R, class A>
OperationInfo MakeOperation(std::string name, R (T::*fn)(A)) {
  OperationInfo op;
  op.name = std::move(name);
  using P = std::decay_t<A>;
  // bool has to be tested first, because std::is_integral is true for it too and the operation
  // would be marked Int.
  if constexpr (std::is_same_v<P, bool>) {
    op.arg = ArgKind::Bool;
    op.call = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.b); };
  } else if constexpr (std::is_integral_v<P>) {
    op.arg = ArgKind::Int;
    // The int converts implicitly to the parameter's own integer type, so a narrower parameter can
    // lose the upper part of a large value.
    op.call = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.i); };
  } else if constexpr (std::is_floating_point_v<P>) {
    op.arg = ArgKind::Float;
    op.call = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.f); };
  } else {
    // Depends on P, so it fires only for a method whose parameter reaches this branch, such as an
    // enum or a pointer. A const std::string& passes, since decay strips the reference and const.
    static_assert(std::is_same_v<P, std::string>, "argument must be int, bool, float or string");
    op.arg = ArgKind::String;
    op.call = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(a.s); };
  }
  return op;
}
}  // namespace detail

// Declares a component's fields and operations inside its static Reflect(TypeBuilder<T>&).
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class V>
  TypeBuilder& Field(std::string name, V T::*member) {
    // Component fields are reached from a Component* passed as void*.
    info_.fields.push_back({std::move(name), &ValueTypeOf<V>(), [member](void* owner) -> void* {
                              // Goes back through Component* because a void* can only be cast
                              // safely to the type it came from; the second cast then adjusts the
                              // address if Component is not at the start of T.
                              return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
                            }});
    return *this;
  }
  template <class R, class... A>
  TypeBuilder& Op(std::string name, R (T::*fn)(A...)) {
    // The number of parameters picks the overload: none or one. A method with two or more matches
    // neither and does not compile.
    auto op = detail::MakeOperation<T>(name, fn);
    // std::move is only a cast here, so op.name is still intact when it is used as the key. A
    // second operation of the same name replaces the first.
    info_.operations[op.name] = std::move(op);
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Inside a component class: `ICE_COMPONENT(B_GamePlay, Component)` and a static
// `void Reflect(TypeBuilder<B_GamePlay>&)`. In its .cpp: `ICE_REGISTER(B_GamePlay)`.
#define ICE_COMPONENT(Cls, Base)                                         \
 public:                                                                  \
  using Super = Base;                                                     \
  static const ::engine::TypeInfo& StaticType();                          \
  const ::engine::TypeInfo& Type() const override { return StaticType(); }

// The static reference at the end forces StaticType() to run at start-up, which puts the type in
// the registry. Asking for the base type builds that one first, even if its own .cpp has not been
// initialised yet, so file order does not matter. The TypeInfo is never deleted, so pointers to it
// stay valid. Because the code runs inside a member function, Reflect and the constructor may be
// private. Cls is pasted into a variable name and must be unqualified.
#define ICE_REGISTER(Cls)                                                        \
  const ::engine::TypeInfo& Cls::StaticType() {                                  \
    static ::engine::TypeInfo* info = [] {                                        \
      auto* t = new ::engine::TypeInfo();                                         \
      t->name = #Cls;                                                            \
      t->base = ::engine::detail::BaseTypeOf<Cls::Super>();                      \
      if constexpr (!std::is_abstract_v<Cls>)                                    \
        t->create = [] { return std::unique_ptr<::engine::Component>(new Cls()); }; \
      ::engine::TypeBuilder<Cls> b(*t);                                          \
      Cls::Reflect(b);                                                           \
      ::engine::TypeRegistry::Get().Add(t);                                       \
      return t;                                                                   \
    }();                                                                          \
    return *info;                                                                 \
  }                                                                               \
  [[maybe_unused]] static const ::engine::TypeInfo& ice_registered_##Cls = Cls::StaticType();

namespace detail {
template <class B>
const TypeInfo* BaseTypeOf() {
  // Component is the root, so a walk along `base` ends here with null.
  if constexpr (std::is_same_v<B, Component>) return nullptr;
  else return &B::StaticType();
}
}  // namespace detail

// ---- Records: plain structs of editor-set fields ------------------------------------------------
template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
  template <class V>
  RecordBuilder& Field(std::string name, V T::*member) {
    // Unlike a component's accessor this casts straight to T, so the owner pointer must be a T*
    // when it becomes void*.
    fields_.push_back({std::move(name), &ValueTypeOf<V>(),
                       [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
};

// Loads/copies every field of an owner (a component or record) described by `fields`.
void LoadFields(void* owner, const std::vector<const FieldInfo*>& fields, const Json& json,
                LoadContext& ctx, std::string_view typeName);

template <class T>
struct RecordType : ValueType {
  std::vector<FieldInfo> fields;
  // Runs once per record type, when ValueTypeOf first asks for it; the field list does not change
  // afterwards.
  RecordType() {
    RecordBuilder<T> b(fields);
    T::Reflect(b);
  }
  std::string Name() const override { return T::kRecordName; }
  void Load(void* v, const Json& j, LoadContext& ctx) const override {
    // LoadFields takes pointers because a component's fields are gathered from several TypeInfos
    // along its base chain; a record passes its single list in the same form.
    std::vector<const FieldInfo*> f;
    for (auto& x : fields) f.push_back(&x);
    LoadFields(v, f, j, ctx, Name());
  }
  void Copy(void* dst, const void* src, const CloneMap& m) const override {
    // Copies field by field so that references inside the record are remapped. Members not named
    // in Reflect are not copied. The const_cast is needed only because accessors take void*; the
    // source is just read.
    for (auto& f : fields) f.type->Copy(f.access(dst), f.access(const_cast<void*>(src)), m);
  }
  void* Member(void* v, std::string_view name, const ValueType** t) const override {
    for (auto& f : fields)
      if (f.name == name) { *t = f.type; return f.access(v); }
    return nullptr;
  }
  void ForEachSprite(const void* v, const std::function<void(const Sprite*)>& fn) const override {
    for (auto& f : fields) f.type->ForEachSprite(f.access(const_cast<void*>(v)), fn);
  }
};

// A record struct declares `ICE_RECORD(MouldData)` and a static Reflect(RecordBuilder<MouldData>&).
#define ICE_RECORD(Type) static constexpr const char* kRecordName = #Type;

// Chosen for structs that carry kRecordName; for other types the expression is invalid and this
// specialisation silently drops out.
template <class T>
struct ValueTypeFor<T, std::void_t<decltype(T::kRecordName)>> : RecordType<T> {};

// ---- Enums: loaded from their names (or their values) ---------------------------------------------------------------
// Either specialise EnumNames<E> with `static constexpr std::pair<const char*, E> values[] = {...}`
// (names other than the members'), or declare the enum inside a class with ICE_ENUM, whose names
// are its members' own, written once:
//   ICE_ENUM(BannerPlacement, Top = 0, Bottom = 1)
template <class E>
struct EnumNames;

// The friend function is found through its argument's type, so callers need not name the enclosing
// class. It returns the list as written: for the example above, "Top = 0, Bottom = 1". An
// initialiser arrives as source text, not as its value.
#define ICE_ENUM(E, ...)      \
  enum class E { __VA_ARGS__ }; \
  friend constexpr const char* IceEnumMembers(E) { return #__VA_ARGS__; }

namespace detail {
// "A = 1, B, C = 5" -> (A, 1), (B, 2), (C, 5).
std::vector<std::pair<std::string, long long>> ParseEnumMembers(const char* list);
template <class E, class = void>
struct HasMemberList : std::false_type {};
// E{} is only there to carry the type into the lookup; zero need not be a member.
template <class E>
struct HasMemberList<E, std::void_t<decltype(IceEnumMembers(E{}))>> : std::true_type {};
}  // namespace detail

// Every name of E with its member.
template <class E>
const std::vector<std::pair<std::string, E>>& EnumMembers() {
  static const std::vector<std::pair<std::string, E>> members = [] {
    std::vector<std::pair<std::string, E>> out;
    if constexpr (detail::HasMemberList<E>::value) {
      // A member list wins over EnumNames. With neither, the branch below meets an incomplete type
      // and compilation stops.
      for (auto& [n, v] : detail::ParseEnumMembers(IceEnumMembers(E{}))) out.emplace_back(n, static_cast<E>(v));
    } else {
      for (auto& [n, e] : EnumNames<E>::values) out.emplace_back(n, e);
    }
    return out;
  }();
  return members;
}

template <class E>
struct ValueTypeFor<E, std::enable_if_t<std::is_enum_v<E>>> : ValueType {
  std::string Name() const override { return "enum"; }
  // Only listed members can be stored. With Top = 0 and Bottom = 1, both "Bottom" and 1 give
  // Bottom, while "bottom", 2 and 1.0 end in "expected one of: Top, Bottom". Names match by exact
  // case, and 1.0 is not an integer to the JSON library.
  void Load(void* v, const Json& j, LoadContext&) const override {
    if (j.is_string())
      for (auto& [n, e] : EnumMembers<E>())
        if (j.get<std::string>() == n) { *static_cast<E*>(v) = e; return; }
    // A member's stored value works too (build settings may give either).
    if (j.is_number_integer())
      for (auto& [n, e] : EnumMembers<E>())
        if (j.get<long long>() == static_cast<long long>(e)) { *static_cast<E*>(v) = e; return; }
    std::string names;
    for (auto& [n, e] : EnumMembers<E>()) names += (names.empty() ? "" : ", ") + n;
    throw LoadError("", "expected one of: " + names);
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<E*>(d) = *static_cast<const E*>(s);
  }
};

// ---- Plain values -------------------------------------------------------------------------------------
template <class T>
struct PlainValueType : ValueType {
  // Plain assignment. For sprite and clip fields this copies the pointer, so a copy shares the
  // asset with its template and the map is not needed.
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
  }
};
template <> struct ValueTypeFor<int> : PlainValueType<int> {
  std::string Name() const override { return "int"; }
  void Load(void* v, const Json& j, LoadContext&) const override;
};
template <> struct ValueTypeFor<float> : PlainValueType<float> {
  std::string Name() const override { return "float"; }
  void Load(void* v, const Json& j, LoadContext&) const override;
};
template <> struct ValueTypeFor<bool> : PlainValueType<bool> {
  std::string Name() const override { return "bool"; }
  void Load(void* v, const Json& j, LoadContext&) const override;
};
template <> struct ValueTypeFor<std::string> : PlainValueType<std::string> {
  std::string Name() const override { return "string"; }
  void Load(void* v, const Json& j, LoadContext&) const override;
};
template <> struct ValueTypeFor<Vec2> : PlainValueType<Vec2> {
  std::string Name() const override { return "vector2"; }
  void Load(void* v, const Json& j, LoadContext&) const override;
};
template <> struct ValueTypeFor<Vec3> : PlainValueType<Vec3> {
  std::string Name() const override { return "vector3"; }
  void Load(void* v, const Json& j, LoadContext&) const override;
};
template <> struct ValueTypeFor<Color> : PlainValueType<Color> {
  std::string Name() const override { return "color"; }
  void Load(void* v, const Json& j, LoadContext&) const override;
};
template <> struct ValueTypeFor<const Sprite*> : PlainValueType<const Sprite*> {
  std::string Name() const override { return "sprite"; }
  void Load(void* v, const Json& j, LoadContext& ctx) const override;
  const Sprite* AsSprite(const void* v) const override { return *static_cast<const Sprite* const*>(v); }
  // Calls `fn` even when no sprite is set, so `fn` must accept null.
  void ForEachSprite(const void* v, const std::function<void(const Sprite*)>& fn) const override { fn(AsSprite(v)); }
};
template <> struct ValueTypeFor<const AudioClip*> : PlainValueType<const AudioClip*> {
  std::string Name() const override { return "audio clip"; }
  void Load(void* v, const Json& j, LoadContext& ctx) const override;
};

// References by scene path, or {"prefab": name} for a prefab's template; a component reference
// picks the first component of its type there.
Object* ObjectOfComponent(const Component* c);
Component* ComponentOfType(const Object* o, const TypeInfo& type);
template <class T>
struct ValueTypeFor<Ref<T>> : ValueType {
  std::string Name() const override { return "reference"; }
  void Load(void* v, const Json& j, LoadContext& ctx) const override {
    auto* ref = static_cast<Ref<T>*>(v);
    if (j.is_null()) { *ref = nullptr; return; }
    // The object must hold this one key and nothing else; {"prefab": "A", "name": "B"} falls
    // through to the error below.
    if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string()) {
      std::string name = j["prefab"].get<std::string>();
      // `ref` is captured as a raw address, so the field must not move or die before the callback
      // runs. The name is captured by value because the local is gone by then if the callback is
      // deferred.
      ctx.ResolvePrefab(name, [ref, name](Object* o) { Assign(ref, o, "prefab '" + name + "'"); });
      return;
    }
    if (!j.is_string()) throw LoadError("", "expected an object path (string), {\"prefab\": name} or null");
    std::string path = j.get<std::string>();
    ctx.ResolveObject(path, [ref, path](Object* o) { Assign(ref, o, "object '" + path + "'"); });
  }
  static void Assign(Ref<T>* ref, Object* o, const std::string& what) {
    if constexpr (std::is_same_v<T, Object>) {
      *ref = o;
    } else {
      // The type is asked for here and not while Reflect runs, so a component may hold a Ref to
      // its own type, or two may refer to each other, without re-entering a static that is still
      // being built. A missing component and one of the wrong class both give null and the same
      // error.
      T* c = dynamic_cast<T*>(ComponentOfType(o, T::StaticType()));
      if (!c) throw LoadError("", what + " has no " + T::StaticType().name);
      *ref = c;
    }
  }
  void Copy(void* d, const void* s, const CloneMap& m) const override {
    *static_cast<Ref<T>*>(d) = m.Remap(static_cast<const Ref<T>*>(s)->get());
  }
  // A component reference leads to the object that carries it, so navigation can continue from
  // there.
  Object* AsObject(const void* v) const override {
    T* p = static_cast<const Ref<T>*>(v)->get();
    if constexpr (std::is_same_v<T, Object>) return p;
    else return p ? ObjectOfComponent(p) : nullptr;
  }
};

// Looks up the element's ValueType inside its methods, never at construction, so a record can hold
// a list of its own type. Elements must be addressable, which rules out std::vector<bool>.
template <class List, class E>
struct ListValueType : ValueType {
  std::string Name() const override { return "list of " + ValueTypeOf<E>().Name(); }
  void Load(void* v, const Json& j, LoadContext& ctx) const override {
    if (!j.is_array()) throw LoadError("", "expected a list");
    auto& list = *static_cast<List*>(v);
    // The file's list replaces the old one rather than merging: two entries loaded over five leave
    // two. In a vector, clearing first also gives fresh elements, so keys left out of an entry do
    // not keep old values.
    list.clear();
    // Sized once before loading, because references keep the addresses of their elements and
    // growing the list would move them.
    list.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        ValueTypeOf<E>().Load(&Raw(list)[i], j[i], ctx);
      } catch (LoadError& e) {
        // Adds the zero-based index in front: a fault at "/pos" in the third element leaves here
        // as "/2/pos".
        throw LoadError("/" + std::to_string(i) + e.path, e.what());
      }
    }
  }
  void Copy(void* d, const void* s, const CloneMap& m) const override {
    auto& dst = *static_cast<List*>(d);
    auto& src = *static_cast<const List*>(s);
    // Source and destination must be different lists, or this would empty the source before it is
    // read.
    dst.clear();
    dst.resize(src.size());
    // Goes element by element instead of assigning the whole list, so that references in it are
    // remapped to the copies.
    for (size_t i = 0; i < src.size(); ++i) ValueTypeOf<E>().Copy(&Raw(dst)[i], &Raw(src)[i], m);
  }
  size_t Count(const void* v) const override { return static_cast<const List*>(v)->size(); }
  void* Element(void* v, size_t i, const ValueType** t) const override {
    auto& list = *static_cast<List*>(v);
    if (i >= list.size()) return nullptr;
    *t = &ValueTypeOf<E>();
    return &Raw(list)[i];
  }
  void ForEachSprite(const void* v, const std::function<void(const Sprite*)>& fn) const override {
    for (const E& e : Raw(*static_cast<const List*>(v))) ValueTypeOf<E>().ForEachSprite(&e, fn);
  }
  // Gives the std::vector behind either kind of list, so element access is the same for both.
  static std::vector<E>& Raw(List& l) {
    if constexpr (std::is_same_v<List, std::vector<E>>) return l; else return l.raw();
  }
  static const std::vector<E>& Raw(const List& l) {
    if constexpr (std::is_same_v<List, std::vector<E>>) return l; else return l.raw();
  }
};
template <class E>
struct ValueTypeFor<std::vector<E>> : ListValueType<std::vector<E>, E> {};
// Slots load from the same JSON list form as a vector and differ only in how Raw reaches the
// elements.
template <class E>
struct ValueTypeFor<Slots<E>> : ListValueType<Slots<E>, E> {};

}  // namespace engine
