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

namespace {
// A setting's text as a field reads it: texts stay texts, anything else is read as JSON or as a name.
Json AsFieldValue(const Json& value, bool text) {
  Json parsed;
  std::string notJson;
  if (value.is_string() && !text && ParseJson(value.get<std::string>(), parsed, notJson)) return parsed;
  return value;
}
}  // namespace

bool CheckSetting(const std::string& key, const Json& value, std::string& problem) {
  if (const App::SettingKind* kind = App::DeclaredSetting(key)) {
    Json v = AsFieldValue(value, *kind == App::SettingKind::Text);
    bool fits = *kind == App::SettingKind::Text   ? v.is_string()
                : *kind == App::SettingKind::Bool ? v.is_boolean()
                                                  : v.is_number();
    const char* wanted = *kind == App::SettingKind::Text ? "a string" : *kind == App::SettingKind::Bool ? "true or false" : "a number";
    if (!fits) problem = std::string("expected ") + wanted + ", got " + Excerpt(value);
    return fits;
  }
  size_t dot = key.find('.');
  const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::Get().Find(std::string_view(key).substr(0, dot));
  const FieldInfo* field = type ? type->FindField(std::string_view(key).substr(dot + 1)) : nullptr;
  if (!field) {
    problem = type ? "no such setting: " + type->name + " has no field \"" + key.substr(dot + 1) + "\""
                   : "no such setting";
    return false;
  }
  const std::string kind = field->type->Name();
  if (kind == "string") return true;
  if (kind != "int" && kind != "float" && kind != "bool" && kind != "enum") {
    if (AsFieldValue(value, false).is_null()) return true;  // a reference may be cleared, never set
    problem = "a " + kind + " field can only be cleared (null) from settings";
    return false;
  }
  // Read into scratch space the size of any of these plain values, exactly as the override will.
  alignas(16) unsigned char scratch[16] = {};
  NoReferences context;
  try {
    field->type->Load(scratch, AsFieldValue(value, false), context);
  } catch (const std::exception& e) {
    problem = e.what();
    return false;
  }
  return true;
}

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
