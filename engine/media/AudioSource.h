#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip;

// An audio player. Play restarts the clip; isPlaying ends when a non-looping clip would end.
class AudioSource : public Component {
  ICE_COMPONENT(AudioSource, Component)
 public:
  std::string label;  // trace name; the object's name when empty
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  void SetVolume(float v);  // also a clip that is playing
  bool isPlaying() const;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  const std::string& traceName() const;

  static void Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("label", &AudioSource::label).Field("clip", &AudioSource::clip).Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop).Field("playOnAwake", &AudioSource::playOnAwake);
  }

 private:
  void Halt();             // ends play state and the backend voice, silently
  const AudioClip* playing_ = nullptr;  // the clip of the last Play
  int voice_ = -1;         // backend voice while playing
  double startedAt_ = -1;  // game time of the last Play, -1 when stopped
};

// Where audio goes: the headless backend keeps time only; the desktop one mixes.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;  // voice id or -1
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Pause(bool /*paused*/) {}  // every voice at once (the app paused)
  virtual void SetMaster(float /*volume*/) {}  // scales every voice, 0 silences them all
  static AudioBackend* current();  // none in headless runs
  static void Set(AudioBackend* backend);  // a backend set takes the master volume at once
  // The master volume (the audio listener's), kept for backends set later.
  static void SetMasterVolume(float volume);
  static float masterVolume();
};

}  // namespace engine
