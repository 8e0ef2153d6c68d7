// A drawing benchmark's start: a fresh world, its draws seeded with 7, its main camera at z -10,
// and the log quiet.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/view/Camera.h"

namespace bench {

inline void FreshWorldWithCamera() {
  engine::Log::SetEchoToStderr(false);
  engine::World::Get().Reset();
  engine::Random::Seed(7);
  engine::Object* camera = engine::CreateObject("Main Camera");
  camera->localPosition = {0, 0, -10};
  camera->AddComponent<engine::Camera>();
}

}  // namespace bench
