#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/cues/MyParticles.h"
#include "game/cues/Sound.h"

namespace icestand {

// The persistent cue registry: named sounds, named particle effects and the fruit clips.
// Reached as AudioManager::instance; a later copy in another scene removes itself.
class AudioManager : public engine::Component {
  ICE_COMPONENT(AudioManager, engine::Component)
 public:
  engine::Slots<Sound> sounds;  // entry 0 is the background music
  engine::Slots<const engine::AudioClip*> fruite;
  engine::Slots<MyParticles> particles;
  engine::Ref<engine::AudioSource> fruitAudioSource;
  bool isSoundMute = false;
  static inline engine::Ref<AudioManager> instance;

  void Awake() override;
  void OnDestroy() override;

  void Play(std::string name);
  void Stop(std::string name);
  void RPlay();
  void PlayParticles(std::string name);
  void StopParticles(std::string name);
  void PlayParticlesOnPostion(std::string ps, engine::Vec2 pos);
  void BgController(bool play);
  void KillAllSounds();
  // Stops a cue when the registry has it, quietly otherwise: a scene's loops end with the scene.
  void EndLoop(const std::string& name);

  static void Reflect(engine::TypeBuilder<AudioManager>& t) {
    t.Field("sounds", &AudioManager::sounds).Field("fruite", &AudioManager::fruite)
        .Field("particles", &AudioManager::particles).Field("fruitAudioSource", &AudioManager::fruitAudioSource)
        .Field("isSoundMute", &AudioManager::isSoundMute)
        .Op("Play", &AudioManager::Play).Op("Stop", &AudioManager::Stop).Op("RPlay", &AudioManager::RPlay)
        .Op("PlayParticles", &AudioManager::PlayParticles).Op("StopParticles", &AudioManager::StopParticles)
        .Op("BgController", &AudioManager::BgController).Op("KillAllSounds", &AudioManager::KillAllSounds);
  }

 private:
  Sound* FindSound(const std::string& name);
  MyParticles* FindParticles(const std::string& name);
};

}  // namespace icestand
