/*
 * Keeps the settings panel's switches and the audio state in step. Showing the panel reads the
 * state from AudioManager, and pressing a switch writes it back and swaps the on and off objects.
 * AudioManager::instance is used unchecked throughout, so it must be set before the panel is first
 * enabled.
 */
#include "game/app/settingManager.h"

#include "engine/core/World.h"
#include "engine/services/App.h"
#include "game/app/OutboundLinks.h"
#include "game/cues/AudioManager.h"

namespace icestand {

ICE_REGISTER(settingManager)

void settingManager::Start() { instance = this; }

void settingManager::OnDestroy() {
  // Clears the shared reference only if it still points here, so a panel destroyed late cannot
  // wipe out a newer one's registration.
  if (instance.get() == this) instance = nullptr;
}

// The panel is being shown: bring both switches up to date.
void settingManager::OnEnable() {
  bool muted = AudioManager::instance->isSoundMute;
  soundOff->SetActive(muted);
  soundOn->SetActive(!muted);
  // The music switch has no flag of its own: whether the first sound is playing right now decides
  // it.
  if (AudioManager::instance->sounds[0].source->isPlaying()) {
    musicOn->SetActive(true);
    musicOff->SetActive(false);
    return;
  }
  musicOn->SetActive(false);
  musicOff->SetActive(true);
  AudioManager::instance->Play("buttonPress");
}

void settingManager::SettingPannel0() {
  ButtonStatusFalse(false);
  settingPannel->SetActive(!settingPannel->activeInHierarchy());
}

void settingManager::CrossSetting() {
  ButtonStatusFalse(true);
  ButtonStatusTrue(true);
  AudioManager::instance->Play("buttonPress");
  settingPannel->SetActive(false);
}

// Here true means mute: SoundStatus(true) shows the off object and sets isSoundMute.
void settingManager::SoundStatus(bool enable) {
  if (enable) {
    soundOn->SetActive(false);
    soundOff->SetActive(true);
    AudioManager::instance->isSoundMute = true;
  } else {
    soundOn->SetActive(true);
    soundOff->SetActive(false);
    AudioManager::instance->isSoundMute = false;
  }
  AudioManager::instance->Play("buttonPress");
}

// Also inverted: Music(true) shows musicOff and passes false to BgController.
void settingManager::Music(bool enable) {
  musicOn->SetActive(!enable);
  musicOff->SetActive(enable);
  AudioManager::instance->BgController(!enable);
  AudioManager::instance->Play("buttonPress");
}

void settingManager::ButtonStatusFalse(bool buttonStatus) {
  for (auto& c : deactiveButton) c->SetEnabled(buttonStatus);
}

void settingManager::ButtonStatusTrue(bool buttonStatus) {
  for (auto& c : deactiveButton) c->SetEnabled(buttonStatus);
}

void settingManager::Policy() {
  AudioManager::instance->Play("buttonPress");
  engine::App::OpenURL(PrivacyPolicyUrl());
}

void settingManager::MoreGames() {
  AudioManager::instance->Play("buttonPress");
  engine::App::OpenURL(MoreGamesUrl());
}

void settingManager::SaveSessionTap() {
  float now = engine::Time::time();
  // The window runs from the first tap, not the latest. Taps at 10, 10.5, 11, 11.5 and 12 s save
  // on the fifth; a tap at 13.2 s instead would start again at one.
  if (saveTaps == 0 || now - firstSaveTapAt > 3) saveTaps = 0, firstSaveTapAt = now;
  if (++saveTaps < 5) return;
  saveTaps = 0;
  engine::App::SaveSessionInput();
}

void settingManager::RateUs() {
  AudioManager::instance->Play("buttonPress");
  engine::App::OpenURL(RateUsUrl());
}

}  // namespace icestand
