#include "game/ads/CrossPromotionAdsProvider.h"

#include "engine/services/Log.h"
#include "game/ads/CrossPromotionManager.h"

namespace icestand {

ICE_REGISTER(CrossPromotionAdsProvider)

// Its operations are reached through the facade it sits beside, never by a message of their own.
void CrossPromotionAdsProvider::Reflect(engine::TypeBuilder<CrossPromotionAdsProvider>&) {}

CrossPromotionManager* CrossPromotionAdsProvider::Manager() { return CrossPromotionManager::Instance.get(); }

void CrossPromotionAdsProvider::Initialize() {
  // The manager never calls back: it starts by itself once its data-file address is set.
  if (CrossPromotionManager* m = Manager())
    m->Initialize([this] {
      _isInitialized = true;
      engine::Log::Info("CrossPromotion Initialized...");
    });
}

bool CrossPromotionAdsProvider::ShowBannerAd(AdCallback, AdCallback, AdCallback) {
  engine::Log::Info("Banner");
  CrossPromotionManager* m = Manager();
  if (!m) return false;
  m->ShowCrossPromotionBannerAD();
  return true;
}

// The manager can show its interstitial, so the facade's request is passed on to it.
bool CrossPromotionAdsProvider::ShowInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                                   AdCallback onFailedCallBack) {
  return ShowInterstitial(std::move(onCompleteCallBack), std::move(onSkippedCallBack), std::move(onFailedCallBack));
}

bool CrossPromotionAdsProvider::ShowRewardedAd(AdCallback, AdCallback, AdCallback) { return false; }

bool CrossPromotionAdsProvider::CheckInterstitialIsAvailable() {
  CrossPromotionManager* m = Manager();
  return m && m->IsCrossPromotionInterstitialIsLoaded();
}

void CrossPromotionAdsProvider::HideBanner() {
  if (CrossPromotionManager* m = Manager()) m->HideCrossPromotionBanner();
}

// Showing a hidden banner again is the manager's banner show: the rotation starts anew.
void CrossPromotionAdsProvider::ShowHideBanner() {
  if (CrossPromotionManager* m = Manager()) m->ShowCrossPromotionBannerAD();
}

void CrossPromotionAdsProvider::DestroyBanner() { HideBanner(); }

std::string CrossPromotionAdsProvider::ToString() const { return name() + " (CrossPromotionAdsProvider)"; }

bool CrossPromotionAdsProvider::ShowInterstitial(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                                 AdCallback onFailedCallBack) {
  CrossPromotionManager* m = Manager();
  if (!m || !m->IsCrossPromotionInterstitialIsLoaded()) return false;
  m->ShowCrossPromotionInterstitialAD(std::move(onCompleteCallBack), std::move(onSkippedCallBack),
                                      std::move(onFailedCallBack));
  return true;
}

}  // namespace icestand
