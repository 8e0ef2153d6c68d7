#include "game/ads/RewardedButton.h"

#include "engine/services/Prefs.h"
#include "game/ads/AdsManager.h"

namespace icestand {

ICE_REGISTER(RewardedButton)

void RewardedButton::OnEnable() {
  if (isItemUnlocked) {
    gameObject()->SetActive(false);
    return;
  }
  _itemButton = GetComponent<engine::Button>();
  // Attached once: a lock enabled again must not ask for one more ad per click.
  auto& calls = _itemButton->onClick.calls;
  bool attached = false;
  for (auto& call : calls) attached = attached || (call.target.get() == gameObject() && call.operation == "ShowRewardAd");
  if (!attached) calls.push_back({gameObject(), "ShowRewardAd", {}});
  if (engine::Prefs::Get().GetInt(prefName) >= 1) {
    isItemUnlocked = true;
    gameObject()->SetActive(false);
  }
}

void RewardedButton::ShowRewardAd() {
  // The reward may come after this lock is gone (the scene changed during the ad): the unlock is
  // stored all the same.
  engine::Ref<RewardedButton> self = this;
  std::string key = prefName;
  AdsManager::Instance->ShowRewardAd([self, key](const std::string& status) {
    if (RewardedButton* lock = self.get()) lock->UnlockItem(status);
    else engine::Prefs::Get().SetInt(key, 1);
  });
}

void RewardedButton::UnlockItem(std::string) {
  engine::Prefs::Get().SetInt(prefName, 1);
  isItemUnlocked = true;
  gameObject()->SetActive(false);
}

}  // namespace icestand
