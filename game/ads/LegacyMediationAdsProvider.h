#pragma once
#include "engine/core/Component.h"
#include "game/ads/IAdsProvider.h"

namespace icestand {

// A provider kept for the interface's sake: every operation raises a not-implemented error
// (the engine's call guard logs it). Nothing attaches it.
class LegacyMediationAdsProvider : public engine::Component, public IAdsProvider {
  ICE_COMPONENT(LegacyMediationAdsProvider, engine::Component)
 public:
  void Initialize() override;
  bool ShowBannerAd(AdCallback, AdCallback, AdCallback) override;
  bool ShowInterstitialAd(AdCallback, AdCallback, AdCallback) override;
  bool ShowRewardedAd(AdCallback, AdCallback, AdCallback) override;
  void LoadBannerAD() override;
  void LoadInterstitialAD() override;
  void LoadRewardedAD() override;
  void LoadAppOpenAD() override;
  bool CheckRewardIsAvailable() override;
  bool CheckInterstitialIsAvailable() override;
  bool CheckBannerIsAvailable() override;
  void HideBanner() override;
  void ShowHideBanner() override;
  void DestroyBanner() override;
  std::string ToString() const override;

  static void Reflect(engine::TypeBuilder<LegacyMediationAdsProvider>& t);
};

}  // namespace icestand
