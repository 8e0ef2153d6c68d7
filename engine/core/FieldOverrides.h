#pragma once

namespace engine {

class Component;

// Overrides a component's editor-set fields from build settings named "<Type>.<field>"
// (numbers, bools, texts; enums by member name or value). A value that does not fit its
// field gives one error line and leaves the field as it was.
void ApplyFieldOverrides(Component& component);

}  // namespace engine
