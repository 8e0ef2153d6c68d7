#include "game/app/LoadingManager.h"

#include "engine/core/World.h"
#include "game/ads/AdsManager.h"

namespace icestand {

ICE_REGISTER(LoadingManager)

void LoadingManager::Start() {
  engine::Tween::FillAmount(&*slider, 0.5f, 2.5f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { FirstHalfDone(); });
}

void LoadingManager::FirstHalfDone() {
  if (notFirstLoading)
    ShowAd();
  else
    notFirstLoading = true;
  engine::Tween::FillAmount(&*slider, 1.0f, 2.5f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([] { engine::World::Get().LoadScene(sceneName); });
}

// The loading screen's ad hook: an interstitial at once, no check, no countdown, no wait.
void LoadingManager::ShowAd() {
  ++adHookCalls;
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}

}  // namespace icestand
