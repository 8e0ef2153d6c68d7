#include "engine/platform/sdl/MixerAudio.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/media/PeakLimiter.h"
#include "engine/services/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 64;  // grows when every channel is busy
constexpr int kRate = 44100, kOutputs = 2;
// Voices are mixed 6 dB down, so that several loud ones starting together do not reach full
// scale in the sum; the master limiter wins the 6 dB back and holds the peaks under -1 dBFS.
constexpr float kHeadroom = 0.5f, kCeiling = 0.89f;
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * kHeadroom * MIX_MAX_VOLUME + 0.5f); }

// Sound libraries (ALSA) print their own diagnostics while probing for a device; the one line
// that matters is ours.
bool OpenDeviceQuietly() {
  int saved = dup(STDERR_FILENO), null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_F32SYS, kOutputs, 1024) == 0;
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
  int rate = kRate, channels = kOutputs;
  Uint16 format = AUDIO_F32SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format == AUDIO_F32SYS) {
    audio->outputs_ = std::max(1, channels);
    audio->limiter_ = std::make_unique<PeakLimiter>(rate, audio->outputs_, kCeiling, 1 / kHeadroom);
    Mix_SetPostMix(&MixerAudio::LimitMix, audio.get());
  }
  return audio;
}

MixerAudio::~MixerAudio() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::LimitMix(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<MixerAudio*>(self);
  const size_t frames = size_t(bytes) / sizeof(float) / size_t(audio->outputs_);
  audio->limiter_->Process(reinterpret_cast<float*>(stream), frames);
}

Mix_Chunk* MixerAudio::Chunk(const AudioClip& clip) {
  // A clip with further takes plays them in turn: the first file, then each take, and round.
  const std::string* file = &clip.file;
  if (!clip.takes.empty()) {
    size_t& turn = takeTurn_[clip.key];
    if (turn > 0) file = &clip.takes[turn - 1];
    turn = (turn + 1) % (clip.takes.size() + 1);
  }
  auto [it, fresh] = chunks_.try_emplace(*file, nullptr);
  if (fresh) {
    it->second = Mix_LoadWAV(file->c_str());
    if (!it->second) Log::Error("Cannot load sound '" + clip.key + "' (" + *file + "): " + Mix_GetError());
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
