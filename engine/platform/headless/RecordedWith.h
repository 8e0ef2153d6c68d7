#pragma once
#include <string>

namespace engine {

struct ScriptStart;

// The game's version and a checksum of every file in the scene folder: a recording made with
// other scenes says so instead of replaying into nonsense.
std::string GameVersion();
std::string SceneChecksum(const std::string& sceneDir);
// False after one error line when a recording's header names another version or other scenes.
bool CheckRecordedWith(const ScriptStart& start, const std::string& scriptName, const std::string& sceneDir);

}  // namespace engine
