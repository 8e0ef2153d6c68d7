// A script target resolved against the biggest real scene.
#include "engine/core/SceneFile.h"
#include "engine/platform/headless/Targets.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch();  // quiet log
  // Loaded once for the whole run: targets are resolved against this scene, so a failed load
  // aborts before any input is tried.
  if (!engine::InstallSceneFiles(engine::DefaultSceneDir()) || !engine::World::Get().LoadSceneNow("mouldSelection"))
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = fuzz::Text(data, size);
  engine::Target target;
  std::string why;
  // The position is asked for only after ResolveTarget has succeeded.
  if (engine::LooksLikeTarget(text) && engine::ResolveTarget(text, target, why)) target.WorldPosition();
  return 0;
}
