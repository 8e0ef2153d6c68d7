#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdNetwork.h"
#include "game/ads/IAdsProvider.h"

namespace icestand {

// The provider AdsManager attaches when ads start: it sets up the ad network with the privacy
// link of the store account, keeps at most one banner, shows the full-screen kinds and turns
// their closed and earned events into the callers' completion callbacks, and shows app-open
// ads at start-up and when the app regains focus. Its settings are the facade's.
class MediationAdsProvider : public engine::Component, public IAdsProvider {
  ICE_COMPONENT(MediationAdsProvider, engine::Component)
 public:
  void Initialize() override;
  bool ShowBannerAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack, AdCallback onFailedCallBack) override;
  bool ShowInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                          AdCallback onFailedCallBack) override;
  bool ShowRewardedAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack, AdCallback onFailedCallBack) override;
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

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnAppFocus(bool focused) override;

  static void Reflect(engine::TypeBuilder<MediationAdsProvider>& t);

 private:
  using AdError = engine::ads::AdError;
  void SetMediationADsAccountData();
  void LoadRewardedInterstitialAD();
  void ReloadRewardedInterstitialLater();
  void OnAdUnitClose();
  void OnSdkInitialized(bool success, const AdError& error);
  void OnAppOpenAdLoaded(engine::ads::FullScreenAd& unit);
  void Release();  // lowers _adUnitShowing 2 s from now

  // The shared full-screen units, each with a row of its events' steps (in the .cpp).
  enum Unit { kInterstitial, kRewarded, kRewardedInterstitial, kAppOpen, kUnits };
  struct UnitRow;
  static const UnitRow kUnitRows[kUnits];
  void Attach(Unit unit);
  void Detach(Unit unit);
  // Steps of the rows.
  void InterstitialClosed();
  void RewardEarned();
  void RewardedInterstitialLoaded();
  void AppOpenClosed();

  AdCallbacks _bannerAdCallBacks, _interstitialAdCallBacks, _rewardedAdCallBacks;
  bool _isAppOpenAdLoaded = false;
  bool _isInitialized = false;
  std::string _privacyPolicyLink;
  std::string _termOfServiceLink;
  std::unique_ptr<engine::ads::BannerView> _bannerAdView;
  engine::ads::FullScreenAd* _appOpenAd = nullptr;
  bool _checkFirstTimeOpen = false;
  bool _adUnitShowing = false;
  engine::ads::FullScreenAd* _rewardedInterstitial = nullptr;

  // Handler ids, so they can be detached: per unit loaded, load failed, opened, open failed,
  // closed, earned.
  int sdkInitHandler_ = 0, bannerLoadedHandler_ = 0;
  std::array<std::array<int, 6>, kUnits> unitHandlers_{};
  bool appOpenWired_ = false;

  // Pauses before the rewarded interstitial is asked again after a failed load.
  static constexpr float kFirstReloadSeconds = 2, kLastReloadSeconds = 64;
  float rewardedInterstitialRetrySeconds_ = kFirstReloadSeconds;
};

}  // namespace icestand
