// A scene file: parsed, built into the world and brought to life, or refused with one line.
#include "engine/core/SceneFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file = fuzz::WriteInput("scene.json", data, size);
  engine::World::Get().Reset();
  engine::LoadSceneFile(file);
  return 0;
}
