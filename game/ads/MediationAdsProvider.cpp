#include "game/ads/MediationAdsProvider.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "game/ads/AdsManager.h"

namespace icestand {

ICE_REGISTER(MediationAdsProvider)

using engine::Log::Info;
using engine::ads::AdNetwork;
using engine::ads::FullScreenAd;

void MediationAdsProvider::Reflect(engine::TypeBuilder<MediationAdsProvider>& t) {
  // The provider sits on the facade's object, so an operation the facade also has is not
  // registered here: a message to that object runs the facade's alone, which forwards it.
  t.Op("Initialize", &MediationAdsProvider::Initialize)
      .Op("LoadBannerAD", &MediationAdsProvider::LoadBannerAD)
      .Op("LoadInterstitialAD", &MediationAdsProvider::LoadInterstitialAD)
      .Op("LoadRewardedAD", &MediationAdsProvider::LoadRewardedAD)
      .Op("LoadAppOpenAD", &MediationAdsProvider::LoadAppOpenAD)
      .Op("CheckBannerIsAvailable", &MediationAdsProvider::CheckBannerIsAvailable)
      .Op("SetMediationADsAccountData", &MediationAdsProvider::SetMediationADsAccountData)
      .Op("LoadRewardedInterstitialAD", &MediationAdsProvider::LoadRewardedInterstitialAD)
      .Op("OnAdUnitClose", &MediationAdsProvider::OnAdUnitClose);
}

namespace {
[[maybe_unused]] const bool kSettingsDeclared = [] {
  for (const char* key : {"mediationPrivacyPolicy.Vossenhall", "mediationPrivacyPolicy.Quorrelby",
                          "mediationPrivacyPolicy.Pelmora", "mediationPrivacyPolicy.AppStoreAccount1"})
    engine::App::DeclareSetting(key, engine::App::SettingKind::Text);
  return true;
}();
AdsManager& Facade() {
  AdsManager* facade = AdsManager::Instance.get();
  if (!facade) throw engine::GameError("no AdsManager");
  return *facade;
}
bool NoAccount() {
  AdsManager* facade = AdsManager::Instance.get();
  return !facade || facade->accountName == AdsManager::Account::None;
}
std::string Tag() { return AdNetwork::Get().logTag(); }

// Calls and clears one stored completion callback (and its two siblings) with `text`.
void Complete(AdCallback& onComplete, AdCallback& onSkipped, AdCallback& onFailed, const char* text) {
  AdCallback call = std::move(onComplete);
  onComplete = nullptr, onSkipped = nullptr, onFailed = nullptr;
  if (call) call(text);
}
}  // namespace

std::string MediationAdsProvider::ToString() const { return gameObject()->name + " (" + Type().name + ")"; }

// ---- Start-up ---------------------------------------------------------------------------------

void MediationAdsProvider::Initialize() {
  if (NoAccount()) return;
  AdNetwork& sdk = AdNetwork::Get();
  sdk.rewarded().SetRetryFailedLoads(true);
  SetMediationADsAccountData();
  if (!sdkInitHandler_) {
    engine::Ref<MediationAdsProvider> self(this);
    sdkInitHandler_ = sdk.Initialized.Add([self](bool success, const AdError& error) {
      if (auto* p = self.get()) engine::Guarded(p, "OnSdkInitializedEvent", [&] { p->OnSdkInitialized(success, error); });
    });
  }
  engine::ads::PrivacyConfig config;
  config.privacyDialog = true;
  config.privacyPolicyUrl = _privacyPolicyLink;
  config.userAgreementUrl = _termOfServiceLink;
  config.userAge = Facade().GetUserCurrentAge();  // a network that can treats a child's ads as such
  sdk.SetPrivacy(config);
  if (!_isInitialized) sdk.Initialize();
}

void MediationAdsProvider::SetMediationADsAccountData() {
  using Account = AdsManager::Account;
  using GooglePlay = AdsManager::MediationGooglePlayPrivacyPolicyAccount;
  using AppStore = AdsManager::MediationAppStorePrivacyPolicyAccount;
  // The store accounts' fixed pages; a build may point them elsewhere.
  static const char* const kVossenhall = "https://vossenhall.example/privacy-policy";
  static const char* const kQuorrelby = "https://quorrelby.example/privacy-policy";
  static const char* const kPelmora = "https://pelmora.example/user-privacy";
  static const char* const kAppStoreAccount1 = "https://pelmora.example/apps/privacy-policy";
  AdsManager& facade = Facade();
  if (facade.accountName == Account::GooglePlay) {
    switch (facade.mediationAdGooglePlayPrivacyPolicyAccount) {
      case GooglePlay::Vossenhall: _privacyPolicyLink = engine::App::Setting("mediationPrivacyPolicy.Vossenhall", kVossenhall); break;
      case GooglePlay::Quorrelby: _privacyPolicyLink = engine::App::Setting("mediationPrivacyPolicy.Quorrelby", kQuorrelby); break;
      case GooglePlay::Pelmora: _privacyPolicyLink = engine::App::Setting("mediationPrivacyPolicy.Pelmora", kPelmora); break;
      case GooglePlay::AddManually: _privacyPolicyLink = facade.customMediationAdPrivacyPolicy; break;
    }
  } else if (facade.accountName == Account::AppStore) {
    switch (facade.mediationAdAppStorePrivacyPolicyAccount) {
      case AppStore::Account1: _privacyPolicyLink = engine::App::Setting("mediationPrivacyPolicy.AppStoreAccount1", kAppStoreAccount1); break;
      case AppStore::Account2:
      case AppStore::Account3: _privacyPolicyLink = ""; break;
      case AppStore::AddManually: _privacyPolicyLink = facade.customMediationAdPrivacyPolicy; break;
    }
  }
}

// Event wiring on the first frame: the shared interstitial, rewarded and rewarded-interstitial units.
void MediationAdsProvider::Start() {
  if (NoAccount()) return;
  AdNetwork& sdk = AdNetwork::Get();
  AttachHandlers(sdk.interstitial(), "Interstitial", interstitialHandlers_, 5);
  AttachHandlers(sdk.rewarded(), "Reward", rewardedHandlers_, 6);
  _rewardedInterstitial = &sdk.rewardedInterstitial();
  AttachHandlers(*_rewardedInterstitial, "RewardedInterstitial", rewardedInterstitialHandlers_, 6);
}

void MediationAdsProvider::OnDisable() { DetachHandlers(AdNetwork::Get().interstitial(), interstitialHandlers_, 5); }

// Nothing of this provider may stay attached to the network once it is gone.
void MediationAdsProvider::OnDestroy() {
  AdNetwork& sdk = AdNetwork::Get();
  DetachHandlers(sdk.rewarded(), rewardedHandlers_, 6);
  DetachHandlers(sdk.rewardedInterstitial(), rewardedInterstitialHandlers_, 6);
  if (appOpenWired_) DetachHandlers(sdk.appOpen(), appOpenHandlers_, 5);
  if (sdkInitHandler_) sdk.Initialized.Remove(sdkInitHandler_);
  sdkInitHandler_ = 0;
  if (_bannerAdView) _bannerAdView->Destroy();
  _bannerAdView.reset();
}

void MediationAdsProvider::DetachHandlers(FullScreenAd& unit, int* ids, int count) {
  if (ids[0]) unit.Loaded.Remove(ids[0]);
  if (ids[1]) unit.LoadFailed.Remove(ids[1]);
  if (ids[2]) unit.Opened.Remove(ids[2]);
  if (ids[3]) unit.OpenFailed.Remove(ids[3]);
  if (ids[4]) unit.Closed.Remove(ids[4]);
  if (count > 5 && ids[5]) unit.Earned.Remove(ids[5]);
  for (int i = 0; i < count; ++i) ids[i] = 0;
}

// The full-screen handler table: each event logs its line, then does what its unit's row says.
void MediationAdsProvider::AttachHandlers(FullScreenAd& unit, const char* name, int* ids, int count) {
  DetachHandlers(unit, ids, count);
  engine::Ref<MediationAdsProvider> self(this);
  std::string prefix = std::string("[Mediation] On") + name + "Ad";
  std::string kind = name;
  auto guarded = [self](const std::string& event, std::function<void(MediationAdsProvider&)> fn) {
    if (auto* p = self.get()) engine::Guarded(p, event.c_str(), [&] { fn(*p); });
  };
  ids[0] = unit.Loaded.Add([=](FullScreenAd& loaded) {
    if (kind == "AppOpen") return guarded("OnAppOpenAdLoadedEvent", [&](auto& p) { p.OnAppOpenAdLoaded(loaded); });
    guarded(prefix + "LoadedEvent", [&](auto& p) {
      Info(prefix + "LoadedEvent event received");
      if (kind == "RewardedInterstitial") p.rewardedInterstitialRetrySeconds_ = kFirstReloadSeconds;
    });
  });
  ids[1] = unit.LoadFailed.Add([=](const AdError& e) {
    guarded(prefix + "LoadFailedEvent", [&](auto& p) {
      Info(prefix + "LoadFailedEvent event received with error: " + e.ToString());
      if (kind == "RewardedInterstitial") p.ReloadRewardedInterstitialLater();
    });
  });
  ids[2] = unit.Opened.Add([=] { guarded(prefix + "OpenedEvent", [&](auto&) { Info(prefix + "OpenedEvent event received"); }); });
  ids[3] = unit.OpenFailed.Add([=](const AdError& e) {
    guarded(prefix + "OpenFailedEvent", [&](auto& p) {
      Info(prefix + "OpenFailedEvent event received with error: " + e.ToString());
      if (kind == "Interstitial") p.LoadInterstitialAD();
      else if (kind == "Reward") p.LoadRewardedAD();
    });
  });
  ids[4] = unit.Closed.Add([=] {
    guarded(prefix + "ClosedEvent", [&](auto& p) {
      Info(prefix + "ClosedEvent event received");
      if (kind == "Interstitial") {
        Complete(p._onCompleteInterstitialAdCallBack, p._onSkippedInterstitialAdCallBack,
                 p._onFailedInterstitialAdCallBack, "Interstitial Shown");
        p.Release();
        p.LoadInterstitialAD();
      } else if (kind == "Reward") {
        p.LoadRewardedAD();
      } else if (kind == "RewardedInterstitial") {
        p.LoadRewardedInterstitialAD();
      } else {
        p.LoadAppOpenAD();
        p.Release();
      }
    });
  });
  if (count > 5)
    ids[5] = unit.Earned.Add([=] {
      guarded(prefix + "EarnedEvent", [&](auto& p) {
        Info(prefix + "EarnedEvent event received");
        Complete(p._onCompleteRewardedAdCallBack, p._onSkippedRewardedAdCallBack, p._onFailedRewardedAdCallBack,
                 "Reward received");
        p.Release();
      });
    });
}

void MediationAdsProvider::OnSdkInitialized(bool success, const AdError& error) {
  Info(Tag() + " NoCode OnSdkInitializedEvent, success:" + (success ? "True" : "False") + ", error: " + error.ToString());
  if (!success) {
    Info("Failed to Initialize  Mediation AD");
    return;
  }
  LoadRewardedAD();
  Info(Tag() + " NoCode The initialization has succeeded");
  if (Facade().gameBanner == AdsManager::GameBanner::AutoInitialize) LoadBannerAD();
  LoadInterstitialAD();
  LoadRewardedInterstitialAD();
  _isInitialized = true;
  if (Facade().enableMediationAppOpenAD) LoadAppOpenAD();
}

// ---- Showing ----------------------------------------------------------------------------------

bool MediationAdsProvider::ShowBannerAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                        AdCallback onFailedCallBack) {
  if (!_bannerAdView) return false;
  _onCompleteBannerAdCallBack = std::move(onCompleteCallBack);
  _onSkippedBannerAdCallBack = std::move(onSkippedCallBack);
  _onFailedBannerAdCallBack = std::move(onFailedCallBack);
  _bannerAdView->Show();
  return true;
}

bool MediationAdsProvider::ShowInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                              AdCallback onFailedCallBack) {
  FullScreenAd& unit = AdNetwork::Get().interstitial();
  if (!unit.IsLoaded()) {
    Info(Tag() + " NoCode Interstitial ad has not been cached.");
    return false;
  }
  _onCompleteInterstitialAdCallBack = std::move(onCompleteCallBack);
  _onSkippedInterstitialAdCallBack = std::move(onSkippedCallBack);
  _onFailedInterstitialAdCallBack = std::move(onFailedCallBack);
  _adUnitShowing = true;
  unit.Show();
  return true;
}

bool MediationAdsProvider::ShowRewardedAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                          AdCallback onFailedCallBack) {
  AdNetwork& sdk = AdNetwork::Get();
  FullScreenAd& rewardedInterstitial = sdk.rewardedInterstitial();
  if (!rewardedInterstitial.IsLoaded() && !sdk.AnyRewardedLoaded()) return false;
  _onCompleteRewardedAdCallBack = std::move(onCompleteCallBack);
  _onSkippedRewardedAdCallBack = std::move(onSkippedCallBack);
  _onFailedRewardedAdCallBack = std::move(onFailedCallBack);
  if (rewardedInterstitial.IsLoaded()) {
    _adUnitShowing = true;
    rewardedInterstitial.Show();
    return true;
  }
  if (sdk.rewarded().IsLoaded()) {
    _adUnitShowing = true;
    sdk.rewarded().Show();
    return true;
  }
  Info(Tag() + "NoCode Reward video ad has not been cached.");
  return false;
}

// ---- Loading and checks ----------------------------------------------------------------------------

void MediationAdsProvider::LoadBannerAD() {
  if (_bannerAdView) _bannerAdView->Destroy();
  _bannerAdView.reset();
  bool top = Facade().bannerPlacement == AdsManager::BannerPlacement::Top;
  _bannerAdView = AdNetwork::Get().CreateBanner(top ? engine::ads::BannerPosition::TopCenter
                                                    : engine::ads::BannerPosition::BottomCenter);
  engine::Ref<MediationAdsProvider> self(this);
  bannerLoadedHandler_ = _bannerAdView->Loaded.Add([self] {
    if (self.get()) Info("Banner Ad Loaded");
  });
  _bannerAdView->LoadFailed.Add([self](const AdError& e) {
    if (self.get()) Info("[Mediation] OnBannerAdFailedToLoadEvent event received with error: " + e.ToString());
  });
  _bannerAdView->Load();
}

void MediationAdsProvider::LoadInterstitialAD() { AdNetwork::Get().interstitial().Load(); }
void MediationAdsProvider::LoadRewardedAD() { AdNetwork::Get().rewarded().Load(); }
void MediationAdsProvider::LoadRewardedInterstitialAD() { AdNetwork::Get().rewardedInterstitial().Load(); }

// A unit with no fill is asked again after a pause that doubles up to its cap, not at once
// forever; a load that succeeds starts the pauses afresh.
void MediationAdsProvider::ReloadRewardedInterstitialLater() {
  CancelInvoke("LoadRewardedInterstitialAD");
  Invoke("LoadRewardedInterstitialAD", rewardedInterstitialRetrySeconds_);
  rewardedInterstitialRetrySeconds_ = std::min(rewardedInterstitialRetrySeconds_ * 2, kLastReloadSeconds);
}

bool MediationAdsProvider::CheckRewardIsAvailable() {
  if ((_rewardedInterstitial && _rewardedInterstitial->IsLoaded()) || AdNetwork::Get().rewarded().IsLoaded()) return true;
  LoadRewardedAD();
  return false;
}

bool MediationAdsProvider::CheckInterstitialIsAvailable() {
  if (AdNetwork::Get().interstitial().IsLoaded()) {
    Info("[Mediation] Mediation Interstitial is Loaded");
    return true;
  }
  Info("[Mediation] Mediation Interstitial is not Loaded");
  LoadInterstitialAD();
  return false;
}

bool MediationAdsProvider::CheckBannerIsAvailable() { return _bannerAdView != nullptr; }

void MediationAdsProvider::HideBanner() {
  if (NoAccount()) {
    Info("No Account Selected!");
    return;
  }
  Info("Hiding...");
  if (_bannerAdView) _bannerAdView->Hide();
}

void MediationAdsProvider::ShowHideBanner() {
  if (_bannerAdView) _bannerAdView->Show();
}

void MediationAdsProvider::DestroyBanner() {
  if (NoAccount()) {
    Info("No Account Selected!");
    return;
  }
  if (!_bannerAdView) return;
  _bannerAdView->Loaded.Remove(bannerLoadedHandler_);
  _bannerAdView->Destroy();
  _bannerAdView.reset();
  Info("Banner AD Destroyed successfully!");
}

// ---- App-open ads ---------------------------------------------------------------------------------

void MediationAdsProvider::LoadAppOpenAD() {
  Info("My Log: Loading App Open Ad...");
  _appOpenAd = &AdNetwork::Get().appOpen();
  if (!appOpenWired_) {
    appOpenWired_ = true;
    AttachHandlers(*_appOpenAd, "AppOpen", appOpenHandlers_, 5);
  }
  _appOpenAd->Load();
}

void MediationAdsProvider::OnAppOpenAdLoaded(FullScreenAd& unit) {
  _isAppOpenAdLoaded = true;
  if (_checkFirstTimeOpen || Facade().isSceneSwitchedForAppOpen) return;
  _checkFirstTimeOpen = true;
  _adUnitShowing = true;
  Info("[Mediation] OnAppOpenAdLoadedEvent event received");
  Info("My Log: Show App Open Ad on Start...");
  unit.Show();
}

void MediationAdsProvider::OnAppFocus(bool focused) {
  if (!focused) return;
  if (!Facade().enableMediationAppOpenAD || _checkFirstTimeOpen || _adUnitShowing) return;
  if (!_isAppOpenAdLoaded || !_appOpenAd) {
    LoadAppOpenAD();
    return;
  }
  Info("My Log: Show App Open Ad with application focus : True");
  _isAppOpenAdLoaded = false;
  _adUnitShowing = true;
  _appOpenAd->Show();
}

void MediationAdsProvider::Release() { Invoke("OnAdUnitClose", 2.0f); }

void MediationAdsProvider::OnAdUnitClose() { _adUnitShowing = false; }

}  // namespace icestand
