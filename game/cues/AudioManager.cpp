/*
 * Builds one audio player per named sound when the first manager wakes, then serves play and stop
 * requests by looking entries up by name. Awake must have run before anything is played by name,
 * since it fills the `source` that Play and Stop use. The mute flag is read only when Play or
 * RPlay starts a clip, so setting it leaves clips already sounding alone.
 */
#include "game/cues/AudioManager.h"

#include "engine/services/Log.h"
#include "engine/services/Random.h"

namespace icestand {

ICE_REGISTER(AudioManager)

namespace {
// The first entry bearing exactly this name, or none.
template <class Entry>
Entry* FirstNamed(engine::Slots<Entry>& list, const std::string& name) {
  for (auto& entry : list)
    if (entry.name == name) return &entry;
  return nullptr;
}
}  // namespace

void AudioManager::Awake() {
  // A second copy returns before the loop below, so it never adds players of its own.
  if (instance && instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  for (auto& s : sounds) {
    auto* player = gameObject()->AddComponent<engine::AudioSource>();
    player->label = s.name;
    player->clip = s.clip;
    player->volume = s.volum;
    player->loop = s.loop;
    s.source = player;
    // Started here, at once; the player's own play-on-start stays off or it would start twice.
    if (s.playOnAwake) player->Play();
  }
  for (auto& p : particles)
    if (p.Particles) p.Particles->label = p.name;
}

void AudioManager::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the surviving manager, hence the
  // comparison.
  if (instance.get() == this) instance = nullptr;
}

Sound* AudioManager::FindSound(const std::string& name) {
  Sound* s = FirstNamed(sounds, name);
  if (!s) engine::Log::Error("Sound " + name + " not found");
  return s;
}

MyParticles* AudioManager::FindParticles(const std::string& name) {
  MyParticles* p = FirstNamed(particles, name);
  if (!p) engine::Log::Error("Particles " + name + " not found");
  return p;
}

// The lookup comes before the mute test, so an unknown name is logged even while muted.
void AudioManager::Play(std::string name) {
  Sound* s = FindSound(name);
  if (!s) return;
  if (!isSoundMute) s->source->Play();
}

void AudioManager::Stop(std::string name) {
  if (Sound* s = FindSound(name)) s->source->Stop();
}

void AudioManager::RPlay() {
  int index = engine::Random::Range(0, static_cast<int>(fruite.size()));
  fruitAudioSource->clip = fruite[index];
  if (!isSoundMute) fruitAudioSource->Play();
}

void AudioManager::PlayParticles(std::string name) {
  if (MyParticles* p = FindParticles(name)) p->Particles->Play();
}

void AudioManager::StopParticles(std::string name) {
  if (MyParticles* p = FindParticles(name)) p->Particles->Stop();
}

void AudioManager::PlayParticlesOnPostion(std::string ps, engine::Vec2 pos) {
  MyParticles* p = FindParticles(ps);
  if (!p) return;
  p->Particles->gameObject()->SetPosition({pos.x, pos.y, 0});
  p->Particles->Play();
}

// Addresses entry 0 by position, not by name, and the mute flag does not gate it.
void AudioManager::BgController(bool play) {
  auto& music = sounds[0].source;
  if (play)
    music->Play();
  else
    music->Stop();
}

void AudioManager::EndLoop(const std::string& name) {
  // Uses FirstNamed directly because FindSound would log a missing name; the `source` test covers
  // an entry that has no player yet.
  if (Sound* s = FirstNamed(sounds, name); s && s->source) s->source->Stop();
}

void AudioManager::KillAllSounds() {
  // Counting starts at 1 so the background music in entry 0 keeps playing.
  for (long i = 1; i < sounds.Length(); ++i) sounds[i].source->Stop();
}

}  // namespace icestand
