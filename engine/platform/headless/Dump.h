#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/headless/Targets.h"

namespace engine {

// The trace's "dump" event for a target, `targetText` as written in the script:
// {"ev":"dump","target","path","active","pos","local","rot","scale","alpha","fill","sprite","collider","tag"}
// with the fields that do not apply left out; a sprite target gives just its "sprite" name.
nlohmann::json DumpEvent(const std::string& targetText, const Target& target);

}  // namespace engine
