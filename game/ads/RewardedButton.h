#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace icestand {

// The clickable lock over an item that a rewarded ad unlocks. A click asks the facade for a
// rewarded ad; the earned reward stores 1 under `prefName` and hides the lock. A stored value of 1
// or more keeps the lock hidden on later loads and launches.
class RewardedButton : public engine::Component {
  ICE_COMPONENT(RewardedButton, engine::Component)
 public:
  bool isItemUnlocked = false;
  std::string prefName;
  engine::Ref<engine::Button> _itemButton;

  void OnEnable() override;
  void ShowRewardAd();
  void UnlockItem(std::string status);

  static void Reflect(engine::TypeBuilder<RewardedButton>& t) {
    t.Field("isItemUnlocked", &RewardedButton::isItemUnlocked)
        .Field("prefName", &RewardedButton::prefName)
        .Op("ShowRewardAd", &RewardedButton::ShowRewardAd)
        .Op("UnlockItem", &RewardedButton::UnlockItem);
  }
};

}  // namespace icestand
