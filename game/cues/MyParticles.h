#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "engine/media/ParticleSystem.h"

namespace icestand {

// One named particle effect of the cue registry.
struct MyParticles {
  ICE_RECORD(MyParticles)
  std::string name;
  engine::Ref<engine::ParticleSystem> Particles;

  static void Reflect(engine::RecordBuilder<MyParticles>& b) {
    b.Field("name", &MyParticles::name).Field("Particles", &MyParticles::Particles);
  }
};

}  // namespace icestand
