#pragma once
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"
#include "engine/media/AudioSource.h"

namespace icestand {

// One named sound of the cue registry; `source` is the player the registry creates for it.
struct Sound {
  ICE_RECORD(Sound)
  std::string name;
  const engine::AudioClip* clip = nullptr;
  float volum = 1;
  bool loop = false;
  bool playOnAwake = false;
  engine::Ref<engine::AudioSource> source;

  static void Reflect(engine::RecordBuilder<Sound>& b) {
    b.Field("name", &Sound::name).Field("clip", &Sound::clip).Field("volum", &Sound::volum)
        .Field("loop", &Sound::loop).Field("playOnAwake", &Sound::playOnAwake).Field("source", &Sound::source);
  }
};

}  // namespace icestand
