#include "engine/media/AudioListener.h"

#include "engine/media/AudioSource.h"

namespace engine {

ICE_REGISTER(AudioListener)

namespace {
int g_listeners = 0;  // live listeners
int g_enabled = 0;    // of them, enabled
}  // namespace

bool AudioListener::audible() { return g_listeners == 0 || g_enabled > 0; }

void AudioListener::Apply() { AudioBackend::SetMasterVolume(audible() ? 1.0f : 0.0f); }

// An enabled listener is heard from OnEnable on, which follows at once.
void AudioListener::Awake() {
  counted_ = true;
  ++g_listeners;
  if (!enabled()) Apply();
}

void AudioListener::OnEnable() {
  if (enabled_) return;
  enabled_ = true;
  ++g_enabled;
  Apply();
}

void AudioListener::OnDisable() {
  if (!enabled_) return;
  enabled_ = false;
  --g_enabled;
  Apply();
}

void AudioListener::OnDestroy() {
  OnDisable();
  if (counted_) --g_listeners;
  counted_ = false;
  Apply();
}

}  // namespace engine
