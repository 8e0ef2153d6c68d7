#pragma once
#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/AudioSource.h"
#include "engine/media/PeakLimiter.h"

namespace engine {

// Audio players mixed by SDL2_mixer: each playing voice has a mixer channel of its own;
// clips are loaded once per file. Whether a player is still playing stays the engine's count.
// The mix goes out through a peak limiter (voices mixed with headroom, the limiter makes it up).
class MixerAudio : public AudioBackend {
 public:
  // Opens the audio device; none (after one information line) when there is no device.
  static std::unique_ptr<MixerAudio> Open();
  ~MixerAudio() override;

  int Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void Pause(bool paused) override;
  void SetMaster(float volume) override;

 private:
  MixerAudio() = default;
  Mix_Chunk* Chunk(const AudioClip& clip);
  static void LimitMix(void* self, Uint8* stream, int bytes);  // the mixer's post-mix hook
  int ChannelOf(int voice) const;  // -1 once its channel has gone to another voice

  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; null when unreadable
  std::unordered_map<std::string, size_t> takeTurn_;  // by clip: which take plays next
  std::unique_ptr<PeakLimiter> limiter_;               // none when the device is not float
  int outputs_ = 2;
  std::vector<int> voiceOnChannel_;
  int nextVoice_ = 1;
};

}  // namespace engine
