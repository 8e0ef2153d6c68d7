#include "engine/core/SceneFile.h"

#include <cstdlib>
#include <set>

#include "engine/core/Assets.h"
#include "engine/services/JsonText.h"
#include "engine/services/Log.h"
#include "engine/services/TextFile.h"

namespace engine {

namespace {

// Scene files and the build list are small; anything past this is not one of ours.
constexpr size_t kMaxSceneFileBytes = 4u << 20;

// Reads and parses a JSON file; a failure gives one error line naming the file.
bool ReadJsonFile(const std::string& file, Json& doc) {
  std::string text, why;
  switch (ReadTextFile(file, kMaxSceneFileBytes, text, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing: Log::Error(file + ": cannot read the file"); return false;
    case FileRead::Failed: Log::Error(file + ": cannot read the file (" + why + ")"); return false;
  }
  if (!ParseJson(text, doc, why)) {
    Log::Error(file + ": " + why);
    return false;
  }
  return true;
}

std::string ErrorLine(const std::string& file, const std::string& path, const std::string& what) {
  return file + ": " + (path.empty() ? "/" : path) + ": " + what;
}

const char* const kObjectKeys[] = {"name", "tag", "active", "pos", "rot", "scale", "components", "children"};

// Builds one file: first every object and component, then their fields, so references by path
// always find their target (in this file or among the persistent objects already loaded).
class SceneLoader : public LoadContext {
 public:
  // Throws LoadError; on any failure the caller removes what was built (see roots()).
  void Build(const Json& doc) {
    if (!doc.is_object()) throw LoadError("", "expected {\"objects\": [...]}");
    for (auto& [key, value] : doc.items())
      if (key != "objects") throw LoadError("/" + key, "unknown key '" + key + "' (expected objects)");
    if (!doc.contains("objects") || !doc["objects"].is_array())
      throw LoadError("/objects", "expected a list of objects");
    const Json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i) BuildObject(objects[i], "/objects/" + std::to_string(i), nullptr);
    for (auto& p : pending_) {
      try {
        LoadFields(p.component, p.fields, p.json, *this, p.component->Type().name);
      } catch (LoadError& e) {
        throw LoadError(p.path + e.path, e.what());
      }
    }
  }

  const std::vector<Object*>& roots() const { return roots_; }

  void ResolveObject(const std::string& path, std::function<void(Object*)> assign) override {
    Object* o = Find(path);
    if (!o) throw LoadError("", "no object at path '" + path + "'");
    assign(o);
  }
  const Sprite* FindSprite(const std::string& key) override { return Assets::Get().GetSprite(key); }
  const AudioClip* FindClip(const std::string& key) override { return Assets::Get().GetClip(key); }

 private:
  struct PendingFields {
    Component* component;
    std::vector<const FieldInfo*> fields;
    Json json;
    std::string path;
  };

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

  void BuildObject(const Json& j, const std::string& at, Object* parent) {
    if (!j.is_object()) throw LoadError(at, "expected an object {\"name\": ..., \"components\": [...]}");
    for (auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : kObjectKeys) known = known || key == k;
      if (!known)
        throw LoadError(at + "/" + key,
                        "unknown key '" + key + "' (expected name, tag, active, pos, rot, scale, components, children)");
    }
    if (!j.contains("name")) throw LoadError(at, "missing name");
    std::string name = Read<std::string>(j["name"], at + "/name", *this);

    Object* o = CreateObject(name, parent);
    if (!parent) roots_.push_back(o);
    if (j.contains("tag")) o->tag = Read<std::string>(j["tag"], at + "/tag", *this);
    if (j.contains("active")) o->SetActive(Read<bool>(j["active"], at + "/active", *this));
    if (j.contains("pos")) o->localPosition = Read<Vec3>(j["pos"], at + "/pos", *this);
    if (j.contains("rot")) o->localRotation = Read<float>(j["rot"], at + "/rot", *this);
    if (j.contains("scale")) {
      o->localScale = Read<Vec3>(j["scale"], at + "/scale", *this);
      if (j["scale"].size() == 2) o->localScale.z = 1;
    }
    if (j.contains("components")) {
      const Json& list = j["components"];
      if (!list.is_array()) throw LoadError(at + "/components", "expected a list of components");
      for (size_t i = 0; i < list.size(); ++i) AddComponent(*o, list[i], at + "/components/" + std::to_string(i));
    }
    if (j.contains("children")) {
      const Json& list = j["children"];
      if (!list.is_array()) throw LoadError(at + "/children", "expected a list of objects");
      for (size_t i = 0; i < list.size(); ++i) BuildObject(list[i], at + "/children/" + std::to_string(i), o);
    }
  }

  void AddComponent(Object& o, const Json& j, const std::string& at) {
    if (!j.is_object()) throw LoadError(at, "expected a component {\"type\": ..., fields}");
    if (!j.contains("type")) throw LoadError(at, "missing type");
    std::string typeName = Read<std::string>(j["type"], at + "/type", *this);
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) throw LoadError(at + "/type", "unknown component type '" + typeName + "'");
    if (!type->create) throw LoadError(at + "/type", "component type '" + typeName + "' cannot be created");
    Component* c = o.AddComponent(*type);
    if (j.contains("enabled")) c->SetEnabled(Read<bool>(j["enabled"], at + "/enabled", *this));

    PendingFields p{c, {}, j, at};
    p.json.erase("type");
    p.json.erase("enabled");
    type->ForEachField([&](const FieldInfo& f) { p.fields.push_back(&f); });
    pending_.push_back(std::move(p));
  }

  // "Root/Child/Leaf": the root among this file's objects first, then among the loaded ones.
  Object* Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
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

  std::vector<Object*> roots_;
  std::vector<PendingFields> pending_;
};

}  // namespace

bool LoadSceneFile(const std::string& file) {
  Json doc;
  if (!ReadJsonFile(file, doc)) return false;
  SceneBuild build;
  SceneLoader loader;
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
