#include "engine/core/SceneFile.h"

#include <cstdlib>
#include <map>
#include <set>

#include "engine/core/Assets.h"
#include "engine/services/JsonText.h"
#include "engine/services/Log.h"
#include "engine/services/TextFile.h"

namespace engine {

namespace {

// Scene files and the build list are small; anything past this is not one of ours.
constexpr size_t kMaxSceneFileBytes = 4u << 20;

// Reads and parses a JSON file; on failure `error` says what is wrong with it.
bool ReadJson(const std::string& file, Json& doc, std::string& error) {
  std::string text, why;
  switch (ReadTextFile(file, kMaxSceneFileBytes, text, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing: error = "cannot read the file"; return false;
    case FileRead::NotOpened:
    case FileRead::Failed: error = "cannot read the file (" + why + ")"; return false;
  }
  return ParseJson(text, doc, error);
}

// The same, with one error line naming the file on failure.
bool ReadJsonFile(const std::string& file, Json& doc) {
  std::string error;
  if (ReadJson(file, doc, error)) return true;
  Log::Error(file + ": " + error);
  return false;
}

std::string ErrorLine(const std::string& file, const std::string& path, const std::string& what) {
  return file + ": " + (path.empty() ? "/" : path) + ": " + what;
}

const char* const kObjectKeys[] = {"name", "tag", "active", "pos", "rot", "scale", "components", "children"};
const char* const kCopyKeys[] = {"prefab", "name", "tag", "active", "pos", "rot", "scale", "components"};

template <size_t N>
bool IsOneOf(const std::string& key, const char* const (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

std::string PathOrRoot(const std::string& path) { return path.empty() ? "/" : path; }

// A prefab name is a file name in the prefab folder, never a path out of it.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// Prefab templates by file, built once and kept until the world is reset.
struct TemplateStore {
  std::map<std::string, std::unique_ptr<Object>> byFile;
  std::set<std::string> building;  // being built now: a prefab that needs itself
  static TemplateStore& Get() {
    static TemplateStore store;
    return store;
  }
};

// Builds one file: first every object and component, then their fields, so references by path
// always find their target (in this file or among the persistent objects already loaded).
// Prefab copies are built in place from their file; references inside one stay inside it.
class SceneLoader : public LoadContext {
 public:
  explicit SceneLoader(std::string prefabDir) : prefabDir_(std::move(prefabDir)) {}

  // Throws LoadError; on any failure the caller removes what was built (see roots()).
  void Build(const Json& doc) {
    if (!doc.is_object()) throw LoadError("", "expected {\"objects\": [...]}");
    for (auto& [key, value] : doc.items())
      if (key != "objects") throw LoadError("/" + key, "unknown key '" + key + "' (expected objects)");
    if (!doc.contains("objects") || !doc["objects"].is_array())
      throw LoadError("/objects", "expected a list of objects");
    const Json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
      BuildObject(objects[i], "/objects/" + std::to_string(i), nullptr, nullptr);
    LoadPendingFields();
  }

  // Builds a prefab's template, outside the world. Throws LoadError (path inside the prefab file).
  std::unique_ptr<Object> BuildTemplate(const std::string& name) {
    buildingTemplate_ = true;
    Scope* scope = OpenScope(name, "", "", nullptr);
    try {
      scope->root = BuildObject(scope->json, "", nullptr, scope);
    } catch (const LoadError& e) {
      throw AtCopy(scope, e);
    }
    LoadPendingFields();
    return std::move(template_);
  }

  const std::vector<Object*>& roots() const { return roots_; }

  void ResolveObject(const std::string& path, std::function<void(Object*)> assign) override {
    Object* o = Find(path);
    if (!o && scope_)
      throw LoadError("", "no object at path '" + path + "' in the prefab (its paths start at its root '" +
                              scope_->rootName + "')");
    if (!o) throw LoadError("", "no object at path '" + path + "'");
    assign(o);
  }
  void ResolvePrefab(const std::string& name, std::function<void(Object*)> assign) override {
    if (!IsPlainName(name)) throw LoadError("", "expected a prefab name, got '" + name + "'");
    std::string file = PrefabFile(name);
    TemplateStore& store = TemplateStore::Get();
    auto it = store.byFile.find(file);
    if (it == store.byFile.end()) {
      if (store.building.count(file)) throw LoadError("", "prefab '" + name + "' refers to its own template");
      store.building.insert(file);
      std::unique_ptr<Object> made;
      try {
        made = SceneLoader(prefabDir_).BuildTemplate(name);
      } catch (...) {
        store.building.erase(file);
        throw;
      }
      store.building.erase(file);
      it = store.byFile.emplace(file, std::move(made)).first;
    }
    assign(it->second.get());
  }
  const Sprite* FindSprite(const std::string& key) override { return Assets::Get().GetSprite(key); }
  const AudioClip* FindClip(const std::string& key) override { return Assets::Get().GetClip(key); }

 private:
  // A prefab being built: where its copy stands in the file that names it, and its own root.
  struct Scope {
    std::string name, file;
    std::string at;              // JSON path of the copy in the enclosing file
    const Scope* outer = nullptr;
    Json json;                   // the prefab's root object
    std::string rootName;        // the root's name in the prefab file: references start there
    Object* root = nullptr;      // the object built for it
  };
  struct PendingFields {
    Component* component;
    std::vector<const FieldInfo*> fields;
    Json json;
    std::string path;
    const Scope* scope;
  };

  std::string PrefabFile(const std::string& name) const { return prefabDir_ + "/" + name + ".json"; }

  // Reads a prefab for a copy at `at` (`blame`: where its name stands); checks the name, the file
  // and that it does not contain itself.
  Scope* OpenScope(const std::string& name, const std::string& at, const std::string& blame, const Scope* outer) {
    if (!IsPlainName(name)) throw LoadError(blame, "expected a prefab name, got '" + name + "'");
    std::string chain = name;
    for (const Scope* s = outer; s; s = s->outer) {
      chain = s->name + " > " + chain;
      if (s->name == name) throw LoadError(blame, "prefab '" + name + "' contains itself (" + chain + ")");
    }
    auto scope = std::make_unique<Scope>();
    scope->name = name;
    scope->file = PrefabFile(name);
    scope->at = at;
    scope->outer = outer;
    std::string error;
    if (!ReadJson(scope->file, scope->json, error)) throw LoadError(blame, scope->file + ": " + error);
    if (!scope->json.is_object())
      throw AtCopy(scope.get(), LoadError("", "expected one object {\"name\": ..., \"components\": [...]}"));
    if (scope->json.contains("name") && scope->json["name"].is_string())
      scope->rootName = scope->json["name"].get<std::string>();
    scopes_.push_back(std::move(scope));
    return scopes_.back().get();
  }

  // Restates an error found inside a prefab as an error at its copy.
  static LoadError AtCopy(const Scope* scope, const LoadError& e) {
    return LoadError(scope->at, "in " + scope->file + ": " + PathOrRoot(e.path) + ": " + e.what());
  }
  // The same through every enclosing prefab (for errors found once the build has returned).
  static LoadError InPrefab(const Scope* scope, LoadError e) {
    for (const Scope* s = scope; s; s = s->outer) e = AtCopy(s, e);
    return e;
  }

  template <class T>
  T Read(const Json& j, const std::string& at, LoadContext& ctx) {
    T value{};
    try {
      ValueTypeOf<T>().Load(&value, j, ctx);
    } catch (LoadError& e) {
      throw LoadError(at + e.path, e.what());
    }
    return value;
  }

  // A copy of a prefab: its root object as the prefab file has it, then the copy's own name, tag,
  // flag, transform and components.
  Object* BuildCopy(const Json& j, const std::string& at, Object* parent, const Scope* outer) {
    for (auto& [key, value] : j.items())
      if (!IsOneOf(key, kCopyKeys))
        throw LoadError(at + "/" + key, "unknown key '" + key +
                                            "' (a prefab copy takes name, tag, active, pos, rot, scale and components)");
    if (!j["prefab"].is_string()) throw LoadError(at + "/prefab", "expected a prefab name, got " + Excerpt(j["prefab"]));
    Scope* scope = OpenScope(j["prefab"].get<std::string>(), at, at + "/prefab", outer);
    Object* root = nullptr;
    try {
      root = BuildObject(scope->json, "", parent, scope);
    } catch (const LoadError& e) {
      throw AtCopy(scope, e);
    }
    scope->root = root;  // also when the prefab's own root is a copy of another
    if (j.contains("name")) root->name = Read<std::string>(j["name"], at + "/name", *this);
    ReadHeader(*root, j, at);
    if (j.contains("components")) {
      const Json& list = j["components"];
      if (!list.is_array()) throw LoadError(at + "/components", "expected a list of components");
      for (size_t i = 0; i < list.size(); ++i) AddToCopy(*root, list[i], at + "/components/" + std::to_string(i), outer);
    }
    return root;
  }

  // A component given on a copy: one of a type its root already has sets fields of that one (read
  // after the prefab's own, so they win); any other is added to the root. Either way its references
  // are read in the file that names the copy.
  void AddToCopy(Object& root, const Json& j, const std::string& at, const Scope* scope) {
    const TypeInfo& type = ComponentType(j, at);
    Component* c = nullptr;
    for (auto& own : root.components())
      if (&own->Type() == &type) {
        c = own.get();
        break;
      }
    ReadComponent(c ? c : root.AddComponent(type), j, at, scope);
  }

  // Tag, active flag and transform, where the entry gives them.
  void ReadHeader(Object& o, const Json& j, const std::string& at) {
    if (j.contains("tag")) o.tag = Read<std::string>(j["tag"], at + "/tag", *this);
    if (j.contains("active")) o.SetActive(Read<bool>(j["active"], at + "/active", *this));
    if (j.contains("pos")) o.localPosition = Read<Vec3>(j["pos"], at + "/pos", *this);
    if (j.contains("rot")) o.localRotation = Read<float>(j["rot"], at + "/rot", *this);
    if (j.contains("scale")) {
      o.localScale = Read<Vec3>(j["scale"], at + "/scale", *this);
      if (j["scale"].size() == 2) o.localScale.z = 1;
    }
  }

  Object* BuildObject(const Json& j, const std::string& at, Object* parent, Scope* scope) {
    if (!j.is_object()) throw LoadError(at, "expected an object {\"name\": ..., \"components\": [...]}");
    if (j.contains("prefab")) return BuildCopy(j, at, parent, scope);
    for (auto& [key, value] : j.items())
      if (!IsOneOf(key, kObjectKeys))
        throw LoadError(at + "/" + key,
                        "unknown key '" + key + "' (expected name, tag, active, pos, rot, scale, components, children)");
    if (!j.contains("name")) throw LoadError(at, "missing name");
    std::string name = Read<std::string>(j["name"], at + "/name", *this);

    Object* o = nullptr;
    if (parent) {
      o = CreateObject(name, parent);
    } else if (buildingTemplate_) {
      template_ = CreateTemplate(name);  // the template's root, outside the world
      o = template_.get();
    } else {
      o = CreateObject(name, nullptr);
      roots_.push_back(o);
    }
    ReadHeader(*o, j, at);
    if (j.contains("components")) {
      const Json& list = j["components"];
      if (!list.is_array()) throw LoadError(at + "/components", "expected a list of components");
      for (size_t i = 0; i < list.size(); ++i)
        AddComponent(*o, list[i], at + "/components/" + std::to_string(i), scope);
    }
    if (j.contains("children")) {
      const Json& list = j["children"];
      if (!list.is_array()) throw LoadError(at + "/children", "expected a list of objects");
      for (size_t i = 0; i < list.size(); ++i)
        BuildObject(list[i], at + "/children/" + std::to_string(i), o, scope);
    }
    return o;
  }

  const TypeInfo& ComponentType(const Json& j, const std::string& at) {
    if (!j.is_object()) throw LoadError(at, "expected a component {\"type\": ..., fields}");
    if (!j.contains("type")) throw LoadError(at, "missing type");
    std::string typeName = Read<std::string>(j["type"], at + "/type", *this);
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) throw LoadError(at + "/type", "unknown component type '" + typeName + "'");
    if (!type->create) throw LoadError(at + "/type", "component type '" + typeName + "' cannot be created");
    return *type;
  }

  void AddComponent(Object& o, const Json& j, const std::string& at, const Scope* scope) {
    ReadComponent(o.AddComponent(ComponentType(j, at)), j, at, scope);
  }

  // The enabled flag now; the fields once every object of the file is built, so references find
  // their targets.
  void ReadComponent(Component* c, const Json& j, const std::string& at, const Scope* scope) {
    if (j.contains("enabled")) c->SetEnabled(Read<bool>(j["enabled"], at + "/enabled", *this));
    PendingFields p{c, {}, j, at, scope};
    p.json.erase("type");
    p.json.erase("enabled");
    c->Type().ForEachField([&](const FieldInfo& f) { p.fields.push_back(&f); });
    pending_.push_back(std::move(p));
  }

  void LoadPendingFields() {
    for (auto& p : pending_) {
      scope_ = p.scope;
      try {
        LoadFields(p.component, p.fields, p.json, *this, p.component->Type().name);
      } catch (LoadError& e) {
        LoadError here(p.path + e.path, e.what());
        if (p.scope) throw InPrefab(p.scope, here);
        throw here;
      }
    }
    scope_ = nullptr;
  }

  // "Root/Child/Leaf": the root among this file's objects first, then among the loaded ones.
  // Inside a prefab the root is the prefab's own.
  Object* Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    if (scope_) {
      if (rootName != scope_->rootName || !scope_->root) return nullptr;
      return rest.empty() ? scope_->root : scope_->root->FindChild(rest);
    }
    auto match = [&](Object* root) -> Object* {
      if (root->isPendingDestroy() || root->name != rootName) return nullptr;
      return rest.empty() ? root : root->FindChild(rest);
    };
    for (Object* r : roots_)
      if (Object* o = match(r)) return o;
    for (auto& r : World::Get().roots())
      if (Object* o = match(r.get())) return o;
    return nullptr;
  }

  std::string prefabDir_;
  std::vector<Object*> roots_;
  bool buildingTemplate_ = false;
  std::unique_ptr<Object> template_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<PendingFields> pending_;
  const Scope* scope_ = nullptr;  // the prefab whose fields are being loaded, if any
};

}  // namespace

void ForgetPrefabTemplates() { TemplateStore::Get().byFile.clear(); }

std::string PrefabDir(const std::string& sceneFile) {
  size_t slash = sceneFile.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : sceneFile.substr(0, slash)) + "/prefabs";
}

bool LoadSceneFile(const std::string& file) {
  Json doc;
  if (!ReadJsonFile(file, doc)) return false;
  SceneBuild build;
  SceneLoader loader(PrefabDir(file));
  std::string error;
  try {
    loader.Build(doc);
    Assets::Get().InUse(SpritesInUse());  // the new scene's pictures in, the old one's out
    return true;
  } catch (const LoadError& e) {
    error = ErrorLine(file, e.path, e.what());
  } catch (const std::exception& e) {
    error = ErrorLine(file, "", e.what());
  }
  // Nothing of a bad file stays: none of it has come to life yet, so it simply goes.
  for (Object* root : loader.roots()) World::Get().DetachRoot(root);
  Log::Error(error);
  return false;
}

bool ReadBuildList(const std::string& sceneDir, std::vector<SceneEntry>& out) {
  std::string file = sceneDir + "/build.json";
  Json doc;
  if (!ReadJsonFile(file, doc)) return false;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc["scenes"].empty()) {
    Log::Error(ErrorLine(file, "/scenes", "expected a list of scene names"));
    return false;
  }
  std::vector<SceneEntry> scenes;
  std::set<std::string> seen;
  const Json& list = doc["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = "/scenes/" + std::to_string(i);
    // A scene name is a file name in the scene folder, never a path out of it.
    if (!list[i].is_string() || list[i].get<std::string>().empty() ||
        list[i].get<std::string>().find('/') != std::string::npos || list[i].get<std::string>()[0] == '.') {
      Log::Error(ErrorLine(file, at, "expected a scene name, got " + Excerpt(list[i])));
      return false;
    }
    std::string name = list[i].get<std::string>();
    if (!seen.insert(name).second) {
      Log::Error(ErrorLine(file, at, "scene '" + name + "' is listed twice"));
      return false;
    }
    scenes.push_back({name, sceneDir + "/" + name + ".json"});
  }
  out = std::move(scenes);
  return true;
}

bool InstallSceneFiles(const std::string& sceneDir) {
  std::vector<SceneEntry> scenes;
  if (!ReadBuildList(sceneDir, scenes)) return false;
  World::Get().SetBuildList(std::move(scenes));
  World::Get().SetSceneBuilder([](const SceneEntry& entry) { return LoadSceneFile(entry.file); });
  return true;
}

std::string DefaultSceneDir() {
  const char* env = std::getenv("ICESTAND_SCENE_DIR");
  return env && *env ? env : ICESTAND_SCENE_DIR;
}

}  // namespace engine
