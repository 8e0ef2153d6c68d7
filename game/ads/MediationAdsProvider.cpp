/*
 * Runs banner, interstitial, rewarded, rewarded-interstitial and app-open ads on the shared
 * AdNetwork, with settings read from the AdsManager facade. Initialize sets the privacy data and
 * starts the network, and its success event requests the first loads. Start wires the units'
 * events through kUnitRows, whose steps complete the callers' callbacks and request the next ad.
 * The full-screen shows raise _adUnitShowing and Release lowers it after a delay, which keeps an
 * app-open ad from following another ad when focus returns. Handlers hold a Ref to the component
 * and their ids are kept, so that they can be detached.
 */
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
// Runs during static initialization, so the keys are declared before SetMediationADsAccountData
// asks for them. Only the side effect matters, hence maybe_unused. The key strings must match the
// ones read there.
[[maybe_unused]] const bool kSettingsDeclared = [] {
  for (const char* key : {"mediationPrivacyPolicy.Vossenhall", "mediationPrivacyPolicy.Quorrelby",
                          "mediationPrivacyPolicy.Pelmora", "mediationPrivacyPolicy.AppStoreAccount1"})
    engine::App::DeclareSetting(key, engine::App::SettingKind::Text);
  return true;
}();
// For code that cannot go on without the facade: a missing one becomes a GameError, not a null
// dereference.
AdsManager& Facade() {
  AdsManager* facade = AdsManager::Instance.get();
  if (!facade) throw engine::GameError("no AdsManager");
  return *facade;
}
// A missing facade counts as no account, so callers that test this first leave quietly where
// Facade() would throw.
bool NoAccount() {
  AdsManager* facade = AdsManager::Instance.get();
  return !facade || facade->accountName == AdsManager::Account::None;
}
std::string Tag() { return AdNetwork::Get().logTag(); }
}  // namespace

// The full-screen handler table: every event of a unit logs its line,
// "[Mediation] On<name>Ad<event>Event event received" (with the error's text after a failure),
// then runs its row's step, if any. A unit without an earned step gets no earned handler.
struct MediationAdsProvider::UnitRow {
  using Step = void (MediationAdsProvider::*)();
  // Middle part of the logged event name: "Interstitial" with the event "Closed" gives
  // "[Mediation] OnInterstitialAdClosedEvent event received".
  const char* name;
  // A function and not a stored reference, so the network is looked up when a unit is wired or
  // detached and not while the static table is built.
  FullScreenAd& (*unit)(AdNetwork&);
  // A null step means the event is only logged. For a null earned step Attach adds no handler at
  // all.
  Step loaded, loadFailed, openFailed, closed, earned;
  // Takes the loaded event instead of the line and the step (guarded as "On<name>AdLoadedEvent").
  void (MediationAdsProvider::*loadedInstead)(FullScreenAd&);
};

// Indexed by the Unit enum, so rows and enumerators must stay in the same order. After the
// accessor the columns are loaded, loadFailed, openFailed, closed, earned and loadedInstead. Both
// rewarded kinds complete the caller on earned, not on closed, so closing an ad early does not
// count as a reward; their closed step only requests the next ad.
const MediationAdsProvider::UnitRow MediationAdsProvider::kUnitRows[kUnits] = {
    {"Interstitial", [](AdNetwork& n) -> FullScreenAd& { return n.interstitial(); },
     nullptr, nullptr, &MediationAdsProvider::LoadInterstitialAD, &MediationAdsProvider::InterstitialClosed, nullptr,
     nullptr},
    {"Reward", [](AdNetwork& n) -> FullScreenAd& { return n.rewarded(); },
     nullptr, nullptr, &MediationAdsProvider::LoadRewardedAD, &MediationAdsProvider::LoadRewardedAD,
     &MediationAdsProvider::RewardEarned, nullptr},
    {"RewardedInterstitial", [](AdNetwork& n) -> FullScreenAd& { return n.rewardedInterstitial(); },
     &MediationAdsProvider::RewardedInterstitialLoaded, &MediationAdsProvider::ReloadRewardedInterstitialLater, nullptr,
     &MediationAdsProvider::LoadRewardedInterstitialAD, &MediationAdsProvider::RewardEarned, nullptr},
    {"AppOpen", [](AdNetwork& n) -> FullScreenAd& { return n.appOpen(); },
     nullptr, nullptr, nullptr, &MediationAdsProvider::AppOpenClosed, nullptr, &MediationAdsProvider::OnAppOpenAdLoaded},
};

std::string MediationAdsProvider::ToString() const { return gameObject()->name + " (" + Type().name + ")"; }

// ---- Start-up ---------------------------------------------------------------------------------

void MediationAdsProvider::Initialize() {
  // With no account chosen the network is neither configured nor started.
  if (NoAccount()) return;
  AdNetwork& sdk = AdNetwork::Get();
  // Failed loads of this unit are left to the unit itself; its row in kUnitRows has no loadFailed
  // step.
  sdk.rewarded().SetRetryFailedLoads(true);
  // Must come before the config is built below, because it fills the _privacyPolicyLink that is
  // copied into it.
  SetMediationADsAccountData();
  // Zero means not subscribed. The test keeps a second Initialize from adding a second handler,
  // which would run the first loads twice. Subscribing before sdk.Initialize() means that an early
  // result is not missed.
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
  // The flag is raised only by a successful start, so calling again after a failure retries, while
  // calling again after a success only renews the privacy data.
  if (!_isInitialized) sdk.Initialize();
}

// Picks the privacy link from the store account, then from that store's own selection on the
// facade. For an account that is neither GooglePlay nor AppStore the link keeps its earlier value.
// The constants are the fallbacks handed to Setting along with the key.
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
      // The manual choice takes the text typed into the facade and consults no setting.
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
  Attach(kInterstitial);
  Attach(kRewarded);
  // Null until this point, which is why CheckRewardIsAvailable tests the pointer first. The
  // app-open unit is not wired here but on its first load.
  _rewardedInterstitial = &AdNetwork::Get().rewardedInterstitial();
  Attach(kRewardedInterstitial);
}

// The other units keep their handlers until OnDestroy, which in turn does not detach the
// interstitial.
void MediationAdsProvider::OnDisable() { Detach(kInterstitial); }

// Nothing of this provider may stay attached to the network once it is gone.
void MediationAdsProvider::OnDestroy() {
  AdNetwork& sdk = AdNetwork::Get();
  Detach(kRewarded);
  Detach(kRewardedInterstitial);
  if (appOpenWired_) Detach(kAppOpen);
  if (sdkInitHandler_) sdk.Initialized.Remove(sdkInitHandler_);
  sdkInitHandler_ = 0;
  if (_bannerAdView) _bannerAdView->Destroy();
  _bannerAdView.reset();
}

// Each id is removed from the event it was added to, so the indexes must agree with those in
// Attach. An id of 0 means no handler; since the ids are zeroed at the end, a second call, or one
// before Attach, removes nothing.
void MediationAdsProvider::Detach(Unit u) {
  FullScreenAd& unit = kUnitRows[u].unit(AdNetwork::Get());
  auto& ids = unitHandlers_[u];
  if (ids[0]) unit.Loaded.Remove(ids[0]);
  if (ids[1]) unit.LoadFailed.Remove(ids[1]);
  if (ids[2]) unit.Opened.Remove(ids[2]);
  if (ids[3]) unit.OpenFailed.Remove(ids[3]);
  if (ids[4]) unit.Closed.Remove(ids[4]);
  if (ids[5]) unit.Earned.Remove(ids[5]);
  ids = {};
}

void MediationAdsProvider::Attach(Unit u) {
  // Wiring a unit again replaces its handlers. Without this each event would run its step twice
  // and the old ids would be lost.
  Detach(u);
  const UnitRow& row = kUnitRows[u];
  FullScreenAd& unit = row.unit(AdNetwork::Get());
  auto& ids = unitHandlers_[u];
  // The handlers capture this Ref and test it on each event, so an event arriving after the
  // component is gone does nothing.
  engine::Ref<MediationAdsProvider> self(this);
  std::string lineStart = std::string("[Mediation] On") + row.name + "Ad";
  // Builds one handler shape for events with different signatures: the adapters below pass a
  // pointer to the error, or null for events that have none.
  auto handler = [self, lineStart](const char* event, UnitRow::Step step) {
    // Everything is captured by value because the handler outlives this call. For the rewarded
    // unit and "Earned" the name is "[Mediation] OnRewardAdEarnedEvent".
    return [self, step, name = lineStart + event + "Event"](const AdError* error) {
      if (auto* p = self.get())
        engine::Guarded(p, name.c_str(), [&] {
          // Logged before the step, so the line is there even when the step throws.
          Info(name + " event received" + (error ? " with error: " + error->ToString() : std::string()));
          if (step) (p->*step)();
        });
    };
  };
  auto loaded = handler("Loaded", row.loaded);
  auto instead = row.loadedInstead;
  std::string insteadName = std::string("On") + row.name + "AdLoadedEvent";
  // Loaded passes the unit itself, which the app-open row needs in order to show it. That row
  // skips the usual line and step and runs under the name "OnAppOpenAdLoadedEvent".
  ids[0] = unit.Loaded.Add([loaded, instead, insteadName, self](FullScreenAd& ad) {
    if (!instead) return loaded(nullptr);
    if (auto* p = self.get()) engine::Guarded(p, insteadName.c_str(), [&] { (p->*instead)(ad); });
  });
  auto loadFailed = handler("LoadFailed", row.loadFailed);
  ids[1] = unit.LoadFailed.Add([loadFailed](const AdError& e) { loadFailed(&e); });
  // No row has a step for opening, so this event is only logged.
  auto opened = handler("Opened", nullptr);
  ids[2] = unit.Opened.Add([opened] { opened(nullptr); });
  auto openFailed = handler("OpenFailed", row.openFailed);
  ids[3] = unit.OpenFailed.Add([openFailed](const AdError& e) { openFailed(&e); });
  auto closed = handler("Closed", row.closed);
  ids[4] = unit.Closed.Add([closed] { closed(nullptr); });
  // For units without a reward ids[5] stays 0, and Detach skips it.
  if (row.earned) {
    auto earned = handler("Earned", row.earned);
    ids[5] = unit.Earned.Add([earned] { earned(nullptr); });
  }
}

void MediationAdsProvider::InterstitialClosed() {
  // The caller is told first, then the showing flag is scheduled to drop, and last the next
  // interstitial is requested so that one can be ready for the next show.
  _interstitialAdCallBacks.Complete("Interstitial Shown");
  Release();
  LoadInterstitialAD();
}

// Serves both the rewarded and the rewarded-interstitial unit, because ShowRewardedAd stores its
// callbacks in the same place whichever unit it shows. The next load is left to each unit's closed
// step.
void MediationAdsProvider::RewardEarned() {
  _rewardedAdCallBacks.Complete("Reward received");
  Release();
}

void MediationAdsProvider::RewardedInterstitialLoaded() { rewardedInterstitialRetrySeconds_ = kFirstReloadSeconds; }

void MediationAdsProvider::AppOpenClosed() {
  LoadAppOpenAD();
  Release();
}

// On failure nothing is loaded and _isInitialized stays false, so Initialize can be called again
// to retry.
void MediationAdsProvider::OnSdkInitialized(bool success, const AdError& error) {
  Info(Tag() + " NoCode OnSdkInitializedEvent, success:" + (success ? "True" : "False") + ", error: " + error.ToString());
  if (!success) {
    Info("Failed to Initialize  Mediation AD");
    return;
  }
  LoadRewardedAD();
  Info(Tag() + " NoCode The initialization has succeeded");
  // Other gameBanner modes create no banner here; it then takes a separate LoadBannerAD call
  // before ShowBannerAd can succeed.
  if (Facade().gameBanner == AdsManager::GameBanner::AutoInitialize) LoadBannerAD();
  LoadInterstitialAD();
  LoadRewardedInterstitialAD();
  _isInitialized = true;
  if (Facade().enableMediationAppOpenAD) LoadAppOpenAD();
}

// ---- Showing ----------------------------------------------------------------------------------

bool MediationAdsProvider::ShowBannerAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                        AdCallback onFailedCallBack) {
  // Without an earlier LoadBannerAD there is no view to show. False is returned and the new
  // callbacks are dropped uncalled.
  if (!_bannerAdView) return false;
  _bannerAdCallBacks = {std::move(onCompleteCallBack), std::move(onSkippedCallBack), std::move(onFailedCallBack)};
  _bannerAdView->Show();
  return true;
}

bool MediationAdsProvider::ShowInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                              AdCallback onFailedCallBack) {
  FullScreenAd& unit = AdNetwork::Get().interstitial();
  // Tested before the callbacks are stored, so a refused show leaves earlier ones in place. No
  // load is requested here; CheckInterstitialIsAvailable does that.
  if (!unit.IsLoaded()) {
    Info(Tag() + " NoCode Interstitial ad has not been cached.");
    return false;
  }
  _interstitialAdCallBacks = {std::move(onCompleteCallBack), std::move(onSkippedCallBack), std::move(onFailedCallBack)};
  // Raised before Show, so a focus change caused by the ad itself already finds it set.
  _adUnitShowing = true;
  unit.Show();
  return true;
}

bool MediationAdsProvider::ShowRewardedAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                          AdCallback onFailedCallBack) {
  AdNetwork& sdk = AdNetwork::Get();
  FullScreenAd& rewardedInterstitial = sdk.rewardedInterstitial();
  if (!rewardedInterstitial.IsLoaded() && !sdk.AnyRewardedLoaded()) return false;
  _rewardedAdCallBacks = {std::move(onCompleteCallBack), std::move(onSkippedCallBack), std::move(onFailedCallBack)};
  // When both kinds are ready the rewarded interstitial goes first, and the plain rewarded ad
  // stays loaded for a later call.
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
  // Reached when AnyRewardedLoaded answered yes but neither shared unit is loaded.
  Info(Tag() + "NoCode Reward video ad has not been cached.");
  return false;
}

// ---- Loading and checks ----------------------------------------------------------------------------

void MediationAdsProvider::LoadBannerAD() {
  // The old view goes before a new one is made, which keeps at most one banner alive.
  if (_bannerAdView) _bannerAdView->Destroy();
  _bannerAdView.reset();
  // Any placement other than Top puts the banner at the bottom.
  bool top = Facade().bannerPlacement == AdsManager::BannerPlacement::Top;
  _bannerAdView = AdNetwork::Get().CreateBanner(top ? engine::ads::BannerPosition::TopCenter
                                                    : engine::ads::BannerPosition::BottomCenter);
  engine::Ref<MediationAdsProvider> self(this);
  // This id is kept because DestroyBanner removes the handler by it.
  bannerLoadedHandler_ = _bannerAdView->Loaded.Add([self] {
    if (self.get()) Info("Banner Ad Loaded");
  });
  _bannerAdView->LoadFailed.Add([self](const AdError& e) {
    if (self.get()) Info("[Mediation] OnBannerAdFailedToLoadEvent event received with error: " + e.ToString());
  });
  // Requested last, with both handlers already in place to report the result.
  _bannerAdView->Load();
}

void MediationAdsProvider::LoadInterstitialAD() { AdNetwork::Get().interstitial().Load(); }
void MediationAdsProvider::LoadRewardedAD() { AdNetwork::Get().rewarded().Load(); }
void MediationAdsProvider::LoadRewardedInterstitialAD() { AdNetwork::Get().rewardedInterstitial().Load(); }

// A unit with no fill is asked again after a pause that doubles up to its cap, not at once
// forever; a load that succeeds starts the pauses afresh.
void MediationAdsProvider::ReloadRewardedInterstitialLater() {
  // Drops a reload that is still waiting, so repeated failures never leave two pending. The method
  // is found by name, so it must stay registered in Reflect.
  CancelInvoke("LoadRewardedInterstitialAD");
  Invoke("LoadRewardedInterstitialAD", rewardedInterstitialRetrySeconds_);
  // Successive failures wait 2, 4, 8, 16, 32 and 64 seconds, then 64 each time, until
  // RewardedInterstitialLoaded sets the pause back to 2.
  rewardedInterstitialRetrySeconds_ = std::min(rewardedInterstitialRetrySeconds_ * 2, kLastReloadSeconds);
}

bool MediationAdsProvider::CheckRewardIsAvailable() {
  // Either kind will do, as ShowRewardedAd can use both. When neither is ready the check also
  // requests a rewarded ad, so asking again later may succeed.
  if ((_rewardedInterstitial && _rewardedInterstitial->IsLoaded()) || AdNetwork::Get().rewarded().IsLoaded()) return true;
  LoadRewardedAD();
  return false;
}

// Not a pure query: a negative answer also requests a load.
bool MediationAdsProvider::CheckInterstitialIsAvailable() {
  if (AdNetwork::Get().interstitial().IsLoaded()) {
    Info("[Mediation] Mediation Interstitial is Loaded");
    return true;
  }
  Info("[Mediation] Mediation Interstitial is not Loaded");
  LoadInterstitialAD();
  return false;
}

// True means that a banner view exists, not that its ad has loaded.
bool MediationAdsProvider::CheckBannerIsAvailable() { return _bannerAdView != nullptr; }

// The view is kept, so ShowHideBanner can bring the same banner back without a new load.
void MediationAdsProvider::HideBanner() {
  if (NoAccount()) {
    Info("No Account Selected!");
    return;
  }
  Info("Hiding...");
  if (_bannerAdView) _bannerAdView->Hide();
}

// Only shows the banner; it does not toggle. Without a view it does nothing.
void MediationAdsProvider::ShowHideBanner() {
  if (_bannerAdView) _bannerAdView->Show();
}

void MediationAdsProvider::DestroyBanner() {
  if (NoAccount()) {
    Info("No Account Selected!");
    return;
  }
  if (!_bannerAdView) return;
  // Removed while the view still exists. The reset below then makes CheckBannerIsAvailable answer
  // false until the next LoadBannerAD.
  _bannerAdView->Loaded.Remove(bannerLoadedHandler_);
  _bannerAdView->Destroy();
  _bannerAdView.reset();
  Info("Banner AD Destroyed successfully!");
}

// ---- App-open ads ---------------------------------------------------------------------------------

void MediationAdsProvider::LoadAppOpenAD() {
  Info("My Log: Loading App Open Ad...");
  _appOpenAd = &AdNetwork::Get().appOpen();
  // Wired on the first load only, so later loads add no handlers, and a game that never asks for
  // app-open ads has none. It comes before Load so that the loaded event finds its handler.
  if (!appOpenWired_) {
    appOpenWired_ = true;
    Attach(kAppOpen);
  }
  _appOpenAd->Load();
}

void MediationAdsProvider::OnAppOpenAdLoaded(FullScreenAd& unit) {
  _isAppOpenAdLoaded = true;
  // The ad is shown at once only the first time and only if the scene has not switched. After a
  // switch _checkFirstTimeOpen stays false and the loaded ad waits for OnAppFocus.
  if (_checkFirstTimeOpen || Facade().isSceneSwitchedForAppOpen) return;
  // From here on both this method and OnAppFocus return early, so neither shows another app-open
  // ad.
  _checkFirstTimeOpen = true;
  _adUnitShowing = true;
  Info("[Mediation] OnAppOpenAdLoadedEvent event received");
  Info("My Log: Show App Open Ad on Start...");
  unit.Show();
}

void MediationAdsProvider::OnAppFocus(bool focused) {
  if (!focused) return;
  // _adUnitShowing covers the focus that returns when another full-screen ad closes; without it an
  // app-open ad would follow straight after.
  if (!Facade().enableMediationAppOpenAD || _checkFirstTimeOpen || _adUnitShowing) return;
  // Nothing is ready, so an ad is only requested now. It can be shown by its loaded event or on a
  // later focus.
  if (!_isAppOpenAdLoaded || !_appOpenAd) {
    LoadAppOpenAD();
    return;
  }
  Info("My Log: Show App Open Ad with application focus : True");
  // Lowered before Show because the loaded ad is being used up; the next loaded event raises it
  // again.
  _isAppOpenAdLoaded = false;
  _adUnitShowing = true;
  _appOpenAd->Show();
}

// The delay lets the focus event that follows a closing ad arrive while the flag is still up:
// closed at 10 s, the flag drops at 12 s. Invoke finds OnAdUnitClose by name, so it must stay
// registered in Reflect.
void MediationAdsProvider::Release() { Invoke("OnAdUnitClose", 2.0f); }

void MediationAdsProvider::OnAdUnitClose() { _adUnitShowing = false; }

}  // namespace icestand
