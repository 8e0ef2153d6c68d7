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
// Prefabs: reusable objects, one a file in the "prefabs" folder beside the scene files, each file
// holding one object in the form above. Where an object may stand, a copy of one is built in place:
//   {"prefab": "consentDialogue", "name": "Dialog", "pos": [0, 0, 0]}
// taking the prefab's root as the file has it, then the copy's own name, tag, active flag and
// transform (each optional), and its own "components": one of a type the root already has sets
// the fields it names on that one, any other is added to the root; references in them are read in
// the file that names the copy (a scene's own controls for a shared panel, say). A reference field may name a prefab's template itself, for code that
// instantiates it at run time: "consentDialogue": {"prefab": "consentDialogue"}. Templates live
// outside the world and never wake. References inside a prefab are paths from its own root (by its
// name in the prefab file) and stay inside it. An error inside a prefab is reported at the copy,
// with the prefab file and the JSON path in it.
//
// Builds the file's objects into the world, all brought to life together at the end. A bad file
// gives one error line "<file>: <JSON path>: <what is wrong>", leaves nothing of it in the world
// and returns false.
bool LoadSceneFile(const std::string& file);

// Drops the prefab templates built so far (a world reset).
void ForgetPrefabTemplates();

// The prefab folder of a scene file: "prefabs" beside it.
std::string PrefabDir(const std::string& sceneFile);

// Reads <sceneDir>/build.json ({"scenes": ["splash", ...]}, file <sceneDir>/<name>.json).
// False after one error line when it is missing or malformed.
bool ReadBuildList(const std::string& sceneDir, std::vector<SceneEntry>& out);

// Reads the build list and makes scene files the world's scene builder.
bool InstallSceneFiles(const std::string& sceneDir);

// The scene folder: env ICESTAND_SCENE_DIR, else the one the build points at.
std::string DefaultSceneDir();

}  // namespace engine
