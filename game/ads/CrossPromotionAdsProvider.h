/*
 * Adapts the shared house-ads manager to the interface AdsManager calls. The class holds no ads
 * itself: its working methods look the manager up when called and pass the request on, while kinds
 * of ad it lacks get empty loads or a plain false.
 */
#pragma once
#include "engine/core/Component.h"
#include "game/ads/IAdsProvider.h"

namespace icestand {

class CrossPromotionManager;

// The house-ads provider behind AdsManager: interstitials and banners come from the
// CrossPromotionManager; there are no rewarded or app-open ads.
class CrossPromotionAdsProvider : public engine::Component, public IAdsProvider {
  ICE_COMPONENT(CrossPromotionAdsProvider, engine::Component)
 public:
  void Initialize() override;
  bool ShowBannerAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack, AdCallback onFailedCallBack) override;
  bool ShowInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                          AdCallback onFailedCallBack) override;
  bool ShowRewardedAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack, AdCallback onFailedCallBack) override;
  // AdsManager calls this whenever it moves the banner; the show that follows does the work here,
  // so there is nothing to prepare.
  void LoadBannerAD() override {}
  void LoadInterstitialAD() override {}
  void LoadRewardedAD() override {}
  void LoadAppOpenAD() override {}
  bool CheckRewardIsAvailable() override { return false; }
  bool CheckInterstitialIsAvailable() override;
  bool CheckBannerIsAvailable() override { return false; }
  void HideBanner() override;
  void ShowHideBanner() override;
  void DestroyBanner() override;
  std::string ToString() const override;

  // Turns true only if the manager runs the callback given to it by Initialize; the show methods
  // do not consult it.
  bool IsAdProviderInitialized() const { return _isInitialized; }
  bool ShowInterstitial(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack, AdCallback onFailedCallBack);

  static void Reflect(engine::TypeBuilder<CrossPromotionAdsProvider>& t);

 private:
  // May be null, so callers check the result before use.
  static CrossPromotionManager* Manager();
  bool _isInitialized = false;
};

}  // namespace icestand
