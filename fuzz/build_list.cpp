// The scene folder's build list.
#include "engine/core/SceneFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // ReadBuildList is given the folder, not the text, so the input has to be on disk first.
  fuzz::WriteInput("build.json", data, size);
  std::vector<engine::SceneEntry> scenes;
  engine::ReadBuildList(fuzz::Scratch().string(), scenes);
  return 0;
}
