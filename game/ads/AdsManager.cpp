/*
 * Starts ads and passes each request on to whichever provider was attached. Awake claims the
 * static Instance, then either starts ads at once or puts up the consent dialog, whose answer
 * comes back through OnConsentUser; both ways lead to InitializeAds, which adds the provider as a
 * component on the same object. A request first asks Refuses, then looks the provider up, and does
 * nothing more while there is none.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/FieldOverrides.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "game/ads/CrossPromotionAdsProvider.h"
#include "game/ads/MediationAdsProvider.h"

namespace icestand {

ICE_REGISTER(AdsManager)

void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& t) {
  t.Field("mediationAdGooglePlayPrivacyPolicyAccount", &AdsManager::mediationAdGooglePlayPrivacyPolicyAccount)
      .Field("mediationAdAppStorePrivacyPolicyAccount", &AdsManager::mediationAdAppStorePrivacyPolicyAccount)
      .Field("customMediationAdPrivacyPolicy", &AdsManager::customMediationAdPrivacyPolicy)
      .Field("enableMediationAppOpenAD", &AdsManager::enableMediationAppOpenAD)
      .Field("accountName", &AdsManager::accountName)
      .Field("gameBanner", &AdsManager::gameBanner)
      .Field("bannerPlacement", &AdsManager::bannerPlacement)
      .Field("splashSceneSwitch", &AdsManager::splashSceneSwitch)
      .Field("splashSceneSwitchTime", &AdsManager::splashSceneSwitchTime)
      .Field("userConsent", &AdsManager::userConsent)
      .Field("isSceneSwitchedForAppOpen", &AdsManager::isSceneSwitchedForAppOpen)
      .Field("consentDialogue", &AdsManager::consentDialogue)
      .Field("privacyPolicyLink", &AdsManager::privacyPolicyLink)
      .Field("termOfUseLink", &AdsManager::termOfUseLink)
      .Field("provider", &AdsManager::adsProvider)
      .Op("GetUserCurrentAge", &AdsManager::GetUserCurrentAge)
      .Op("ShowInterstitial", &AdsManager::ShowInterstitialNoCallbacks)
      .Op("ShowBanner", &AdsManager::ShowBannerNoCallbacks)
      .Op("ShowRewardAd", &AdsManager::ShowRewardAdNoCallbacks)
      .Op("CheckInterstitialIsAvailable", &AdsManager::CheckInterstitialIsAvailable)
      .Op("CheckRewardIsAvailable", &AdsManager::CheckRewardIsAvailable)
      .Op("DestroyBanner", &AdsManager::DestroyBanner)
      .Op("HideBanner", &AdsManager::HideBanner)
      .Op("ShowHideBanner", &AdsManager::ShowHideBanner)
      .Op("ShowBannerAtTop", &AdsManager::ShowBannerAtTop)
      .Op("ShowBannerAtBottom", &AdsManager::ShowBannerAtBottom)
      .Op("LoadMainScene", &AdsManager::LoadMainScene);
}

void AdsManager::Awake() {
  // A second copy destroys its own object and leaves the first in charge; the return keeps it from
  // starting ads or showing another dialog.
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // The build's settings may override any editor value (AdsManager.<field>).
  engine::ApplyFieldOverrides(*this);
  // Read after the overrides, so a build setting can decide whether the dialog is shown.
  if (userConsent == UserConsent::ShowConsent) {
    ShowConsentDialogue();
    return;
  }
  InitializeAds();
}

void AdsManager::OnDestroy() {
  // A duplicate destroyed by Awake must not clear the reference to the surviving one.
  if (Instance.get() == this) Instance = nullptr;
}

// Ads start only when the dialog calls OnConsentUser; without a dialog template the run waits.
void AdsManager::ShowConsentDialogue() {
  if (consentDialogue) engine::Instantiate(consentDialogue.get(), nullptr);
}

bool AdsManager::Refuses() const {
  if (accountName != Account::None) return false;
  engine::Log::Error("No Account Selected!");
  return true;
}

// The reference is held as a plain component, so the interface is reached by a cast across; with
// nothing attached the result is null.
IAdsProvider* AdsManager::provider() const { return dynamic_cast<IAdsProvider*>(_adsProvider.get()); }

// Without consent, or with account None, no age is kept and ads do not start. The age is stored
// before InitializeAds, so it is already there when the provider's Initialize runs. A repeated
// consent still updates the age.
void AdsManager::OnConsentUser(bool consentStatus, int userAge) {
  if (!consentStatus) return;
  if (Refuses()) return;
  _userAge = userAge;
  InitializeAds();
}

int AdsManager::GetUserCurrentAge() { return _userAge; }

IAdsProvider* AdsManager::AttachProvider() {
  // Any value other than CrossPromotion gets the mediation provider. The new component is fetched
  // back by type and kept in _adsProvider, which is what makes a later InitializeAds return early.
  if (adsProvider == AdsProvider::CrossPromotion) {
    gameObject()->AddComponent<CrossPromotionAdsProvider>();
    auto* attached = GetComponent<CrossPromotionAdsProvider>();
    _adsProvider = attached;
    return attached;
  }
  gameObject()->AddComponent<MediationAdsProvider>();
  auto* attached = GetComponent<MediationAdsProvider>();
  _adsProvider = attached;
  return attached;
}

// Runs once: a second consent (or any later call) attaches no second provider.
void AdsManager::InitializeAds() {
  if (_adsProvider) return;
  // Scheduled before the account check, so the splash scene moves on even when no ads can start.
  // The delay counts from here, which after a consent dialog means from the user's answer. The
  // name matches the operation listed in Reflect; rename both together.
  if (splashSceneSwitch == SplashSceneSwitcher::Enable) Invoke("LoadMainScene", static_cast<float>(splashSceneSwitchTime));
  // With no store account no provider is attached at all: every request is refused anyway.
  if (accountName == Account::None) return;
  if (IAdsProvider* p = AttachProvider()) p->Initialize();
}

void AdsManager::LoadMainScene() {
  // Index 1 exists only with two or more scenes. With fewer the load is skipped, but the flag is
  // still set.
  if (engine::World::Get().sceneCount() >= 2) engine::World::Get().LoadScene(1);
  isSceneSwitchedForAppOpen = true;
}

void AdsManager::ShowInterstitial(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed,
                                  const std::string&) {
  if (Refuses()) return;
  // While no provider is attached the request is dropped and none of the three callbacks is run.
  // The placement ID is not used.
  if (IAdsProvider* p = provider()) p->ShowInterstitialAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

void AdsManager::ShowBanner(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed) {
  if (Refuses()) return;
  IAdsProvider* p = provider();
  if (!p) return;
  engine::Log::Info("AdsManager : Loading Banner Ad... " + p->ToString());
  p->ShowBannerAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

void AdsManager::ShowRewardAd(AdCallback onComplete, AdCallback onSkipped, AdCallback onFailed, const std::string&) {
  if (Refuses()) return;
  if (IAdsProvider* p = provider()) p->ShowRewardedAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

bool AdsManager::CheckInterstitialIsAvailable() {
  if (Refuses()) return false;
  IAdsProvider* p = provider();
  // A missing provider answers false, just as an ad that is not loaded does.
  return p && p->CheckInterstitialIsAvailable();
}

bool AdsManager::CheckRewardIsAvailable() {
  if (Refuses()) return false;
  IAdsProvider* p = provider();
  return p && p->CheckRewardIsAvailable();
}

void AdsManager::DestroyBanner() {
  if (Refuses()) return;
  engine::Log::Info("Destroy Banner");
  if (IAdsProvider* p = provider()) p->DestroyBanner();
}

void AdsManager::HideBanner() {
  if (Refuses()) return;
  if (IAdsProvider* p = provider()) p->HideBanner();
}

void AdsManager::ShowHideBanner() {
  if (Refuses()) return;
  if (IAdsProvider* p = provider()) p->ShowHideBanner();
}

void AdsManager::ShowBannerAtTop() {
  // The old banner goes first, and the placement is set before the load and the show, so a
  // provider that reads it in either one sees the new side. Under account None the placement still
  // changes, though the banner calls are refused.
  DestroyBanner();
  bannerPlacement = BannerPlacement::Top;
  if (IAdsProvider* p = provider()) p->LoadBannerAD();
  ShowBanner();
}

void AdsManager::ShowBannerAtBottom() {
  // Keeps the same order as ShowBannerAtTop, for the same reason.
  DestroyBanner();
  bannerPlacement = BannerPlacement::Bottom;
  if (IAdsProvider* p = provider()) p->LoadBannerAD();
  ShowBanner();
}

}  // namespace icestand
