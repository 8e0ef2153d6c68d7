#include "engine/platform/sdl/MixerAudio.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 64;  // grows when every channel is busy
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// Sound libraries (ALSA) print their own diagnostics while probing for a device; the one line
// that matters is ours.
bool OpenDeviceQuietly() {
  int saved = dup(STDERR_FILENO), null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
  if (saved >= 0) close(saved);
  if (null >= 0) close(null);
  return ok;
}
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open() {
  if (!OpenDeviceQuietly()) {
    Log::Info(std::string("No audio device (") + SDL_GetError() + "): the game runs silent");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  std::unique_ptr<MixerAudio> audio(new MixerAudio);
  audio->voiceOnChannel_.assign(Mix_AllocateChannels(kChannels), 0);
  return audio;
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const AudioClip& clip) {
  auto [it, fresh] = chunks_.try_emplace(clip.file, nullptr);
  if (fresh) {
    it->second = Mix_LoadWAV(clip.file.c_str());
    if (!it->second) Log::Error("Cannot load sound '" + clip.key + "' (" + clip.file + "): " + Mix_GetError());
  }
  return it->second;
}

int MixerAudio::Play(const AudioClip& clip, float volume, bool loop) {
  if (clip.placeholder) return -1;  // already reported as missing
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {  // every channel busy: add more
    voiceOnChannel_.resize(Mix_AllocateChannels(static_cast<int>(voiceOnChannel_.size()) * 2), 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0 || channel >= static_cast<int>(voiceOnChannel_.size())) return -1;
  Mix_Volume(channel, MixVolume(volume));
  voiceOnChannel_[channel] = nextVoice_;
  return nextVoice_++;
}

int MixerAudio::ChannelOf(int voice) const {
  if (voice <= 0) return -1;
  auto it = std::find(voiceOnChannel_.begin(), voiceOnChannel_.end(), voice);
  return it == voiceOnChannel_.end() ? -1 : static_cast<int>(it - voiceOnChannel_.begin());
}

void MixerAudio::Stop(int voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  voiceOnChannel_[channel] = 0;
}

void MixerAudio::SetVolume(int voice, float volume) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudio::SetMaster(float volume) { Mix_MasterVolume(MixVolume(volume)); }

void MixerAudio::Pause(bool paused) {
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace engine
