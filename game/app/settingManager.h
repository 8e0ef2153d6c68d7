#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Colliders.h"

namespace icestand {

// The settings panel: sound and music switches and the outbound pages. It sits on the panel
// object, so the settings-open gate holds exactly while the panel is shown.
class settingManager : public engine::Component {
  ICE_COMPONENT(settingManager, engine::Component)
 public:
  engine::Ref<engine::Object> hint;
  engine::Ref<engine::Object> settingPannel;
  engine::Ref<engine::Object> musicOn;
  engine::Ref<engine::Object> musicOff;
  engine::Ref<engine::Object> soundOn;
  engine::Ref<engine::Object> soundOff;
  engine::Ref<engine::Object> vibOn;
  engine::Ref<engine::Object> vibOff;
  engine::Slots<engine::Ref<engine::BoxCollider2D>> deactiveButton;
  static inline engine::Ref<settingManager> instance;
  int saveTaps = 0;
  float firstSaveTapAt = 0;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void SettingPannel0();
  void CrossSetting();
  void SoundStatus(bool enable);
  void Music(bool enable);
  void ButtonStatusFalse(bool buttonStatus);
  void ButtonStatusTrue(bool buttonStatus);
  void Policy();
  void MoreGames();
  void RateUs();
  // The hidden control over the title: the fifth tap within a few seconds saves the session's input.
  void SaveSessionTap();

  static void Reflect(engine::TypeBuilder<settingManager>& t) {
    t.Field("hint", &settingManager::hint).Field("settingPannel", &settingManager::settingPannel)
        .Field("musicOn", &settingManager::musicOn).Field("musicOff", &settingManager::musicOff)
        .Field("soundOn", &settingManager::soundOn).Field("soundOff", &settingManager::soundOff)
        .Field("vibOn", &settingManager::vibOn).Field("vibOff", &settingManager::vibOff)
        .Field("deactiveButton", &settingManager::deactiveButton)
        .Op("SettingPannel0", &settingManager::SettingPannel0).Op("CrossSetting", &settingManager::CrossSetting)
        .Op("SoundStatus", &settingManager::SoundStatus).Op("Music", &settingManager::Music)
        .Op("ButtonStatusFalse", &settingManager::ButtonStatusFalse)
        .Op("ButtonStatusTrue", &settingManager::ButtonStatusTrue)
        .Op("Policy", &settingManager::Policy).Op("MoreGames", &settingManager::MoreGames)
        .Op("RateUs", &settingManager::RateUs).Op("SaveSessionTap", &settingManager::SaveSessionTap);
  }
};

}  // namespace icestand
