#pragma once
#include "engine/core/World.h"
#include "game/app/settingManager.h"

namespace icestand {

// The settings-open gate: true while a shown panel carries an enabled settingManager.
// Gated game operations return at once while it holds.
inline bool SettingsOpen() { return engine::World::Get().AnyActive<settingManager>(); }

}  // namespace icestand
