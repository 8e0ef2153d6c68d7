#pragma once
#include <string>

#include "engine/services/JsonText.h"

namespace engine {

class Component;

// Overrides a component's editor-set fields from build settings named "<Type>.<field>"
// (numbers, bools, texts; enums by member name or value). A value that does not fit its
// field gives one error line and leaves the field as it was.
void ApplyFieldOverrides(Component& component);

// Whether a settings file's entry names a setting that exists (a declared one, or "<Type>.<field>"
// of a registered component with a plain field) and holds a value of its kind. If not, `problem`
// says what is wrong, with the kind of value expected.
bool CheckSetting(const std::string& key, const nlohmann::json& value, std::string& problem);

}  // namespace engine
