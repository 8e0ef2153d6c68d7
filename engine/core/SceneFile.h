#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Scene files: JSON (comments allowed) of objects with transforms, tags, active flags,
// components with their registered fields, references by scene path and control wiring:
//   {"objects": [{"name": "Main Camera", "tag": "", "active": true, "pos": [0, 0, -10], "rot": 0,
//                 "scale": [1, 1, 1], "components": [{"type": "Camera", "orthographicSize": 5}],
//                 "children": [...]}]}
//
// Builds the file's objects into the world, all brought to life together at the end. A bad file
// gives one error line "<file>: <JSON path>: <what is wrong>", leaves nothing of it in the world
// and returns false.
bool LoadSceneFile(const std::string& file);

// Reads <sceneDir>/build.json ({"scenes": ["splash", ...]}, file <sceneDir>/<name>.json).
// False after one error line when it is missing or malformed.
bool ReadBuildList(const std::string& sceneDir, std::vector<SceneEntry>& out);

// Reads the build list and makes scene files the world's scene builder.
bool InstallSceneFiles(const std::string& sceneDir);

// The scene folder: env ICESTAND_SCENE_DIR, else the one the build points at.
std::string DefaultSceneDir();

}  // namespace engine
