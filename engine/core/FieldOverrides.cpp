#include "engine/core/FieldOverrides.h"

#include "engine/core/Component.h"
#include "engine/services/App.h"
#include "engine/services/JsonText.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
// Settings hold plain values only: references and assets are not theirs to set.
class NoReferences : public LoadContext {
 public:
  void ResolveObject(const std::string&, std::function<void(Object*)>) override {
    throw LoadError("", "a reference cannot be set from settings");
  }
  void ResolvePrefab(const std::string&, std::function<void(Object*)>) override {
    throw LoadError("", "a reference cannot be set from settings");
  }
  const Sprite* FindSprite(const std::string&) override { throw LoadError("", "a sprite cannot be set from settings"); }
  const AudioClip* FindClip(const std::string&) override { throw LoadError("", "a clip cannot be set from settings"); }
};
}  // namespace

void ApplyFieldOverrides(Component& component) {
  const TypeInfo& type = component.Type();
  type.ForEachField([&](const FieldInfo& field) {
    std::string key = type.name + "." + field.name;
    const std::string missing = "\x01";
    std::string text = App::Setting(key, missing);
    if (text == missing) return;
    // Texts stay texts; anything else is read as a JSON value, or else as a name.
    Json value;
    std::string notJson;
    if (field.type->Name() == "string" || !ParseJson(text, value, notJson)) value = text;
    NoReferences context;
    try {
      field.type->Load(field.access(&component), value, context);
    } catch (const std::exception& e) {
      Log::Error("Setting " + key + ": " + e.what());
    }
  });
}

}  // namespace engine
