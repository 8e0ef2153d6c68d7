/*
 * Plays a clip by noting the game time it starts and, when a backend is set, holding a voice
 * there. Whether it still plays is worked out from the clock, so the answer does not depend on a
 * backend. Play, Stop and OnDestroy go through Halt, which clears voice, time and clip together.
 * The backend and master volume are shared by all sources.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/services/Trace.h"

namespace engine {

ICE_REGISTER(AudioSource)

namespace {
AudioBackend* g_backend = nullptr;
float g_master = 1;
constexpr double kEndEpsilon = 1e-6;
}  // namespace

AudioBackend* AudioBackend::current() { return g_backend; }
void AudioBackend::Set(AudioBackend* backend) {
  g_backend = backend;
  if (backend) backend->SetMaster(g_master);
}
void AudioBackend::SetMasterVolume(float volume) {
  if (volume == g_master) return;
  g_master = volume;
  if (g_backend) g_backend->SetMaster(volume);
}
float AudioBackend::masterVolume() { return g_master; }

const std::string& AudioSource::traceName() const { return label.empty() ? gameObject()->name : label; }

// Like any player, a source that is not active and enabled does not start.
void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  Halt();
  startedAt_ = World::Get().preciseTime();
  playing_ = clip;
  if (AudioBackend* b = AudioBackend::current()) voice_ = b->Play(*clip, volume, loop);
  Trace::Emit({{"ev", "sound"}, {"act", "play"}, {"name", traceName()}, {"clip", clip->key}});
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (AudioBackend* b = AudioBackend::current(); b && voice_ >= 0) b->SetVolume(voice_, v);
}

void AudioSource::Stop() {
  // A clip that ran out may still hold a voice, so it is halted here, with no stop event.
  if (!isPlaying()) {
    Halt();
    return;
  }
  // Halt clears playing_, so the key is copied first for the trace.
  std::string key = playing_->key;
  Halt();
  Trace::Emit({{"ev", "sound"}, {"act", "stop"}, {"name", traceName()}, {"clip", key}});
}

bool AudioSource::isPlaying() const {
  if (startedAt_ < 0 || !playing_) return false;
  // A 2 second clip started at 10 plays until just before 12; the epsilon absorbs rounding in the
  // subtraction.
  return loop || World::Get().preciseTime() - startedAt_ < playing_->seconds - kEndEpsilon;
}

void AudioSource::Halt() {
  if (voice_ >= 0)
    if (AudioBackend* b = AudioBackend::current()) b->Stop(voice_);
  voice_ = -1;
  startedAt_ = -1;
  playing_ = nullptr;
}

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Halt(); }

}  // namespace engine
