#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/IAdsProvider.h"

namespace icestand {

// The one persistent entry point for ads, in the splash scene, reached as AdsManager::Instance.
// It starts ads (at once, or after the consent dialog) by attaching the provider, and forwards
// every request to it; with no store account selected it refuses them all.
class AdsManager : public engine::Component {
  ICE_COMPONENT(AdsManager, engine::Component)
 public:
  ICE_ENUM(Account, GooglePlay = 0, AppStore = 1, Amazon = 2, None = 3)
  ICE_ENUM(SplashSceneSwitcher, Enable = 0, Disable = 1)
  ICE_ENUM(BannerPlacement, Top = 0, Bottom = 1)
  ICE_ENUM(GameBanner, AutoInitialize = 1, ManualInitialize = 2, Disable = 3)
  ICE_ENUM(UserConsent, ShowConsent = 0, None = 1)
  ICE_ENUM(AdsProvider, Mediation = 0, CrossPromotion = 1)
  ICE_ENUM(MediationGooglePlayPrivacyPolicyAccount, Vossenhall = 0, Quorrelby = 1, Pelmora = 2, AddManually = 3)
  ICE_ENUM(MediationAppStorePrivacyPolicyAccount, Account1 = 0, Account2 = 1, Account3 = 2, AddManually = 3)

  static inline engine::Ref<AdsManager> Instance;

  MediationGooglePlayPrivacyPolicyAccount mediationAdGooglePlayPrivacyPolicyAccount =
      MediationGooglePlayPrivacyPolicyAccount::Vossenhall;
  MediationAppStorePrivacyPolicyAccount mediationAdAppStorePrivacyPolicyAccount =
      MediationAppStorePrivacyPolicyAccount::Account1;
  std::string customMediationAdPrivacyPolicy;
  bool enableMediationAppOpenAD = true;
  Account accountName = Account::None;
  GameBanner gameBanner = GameBanner::AutoInitialize;
  BannerPlacement bannerPlacement = BannerPlacement::Bottom;
  SplashSceneSwitcher splashSceneSwitch = SplashSceneSwitcher::Disable;
  int splashSceneSwitchTime = 6;
  UserConsent userConsent = UserConsent::None;
  bool isSceneSwitchedForAppOpen = false;
  engine::Ref<engine::Object> consentDialogue;
  std::string privacyPolicyLink;
  std::string termOfUseLink;
  // Which provider InitializeAds attaches (field "provider"): the ad network's, or house ads only.
  AdsProvider adsProvider = AdsProvider::Mediation;

  void Awake() override;
  void OnDestroy() override;

  void OnConsentUser(bool consentStatus, int userAge);
  int GetUserCurrentAge();
  void ShowInterstitial(AdCallback onComplete = {}, AdCallback onSkipped = {}, AdCallback onFailed = {},
                        const std::string& networkPlacementID = "");
  void ShowBanner(AdCallback onComplete = {}, AdCallback onSkipped = {}, AdCallback onFailed = {});
  void ShowRewardAd(AdCallback onComplete = {}, AdCallback onSkipped = {}, AdCallback onFailed = {},
                    const std::string& networkPlacementID = "");
  bool CheckInterstitialIsAvailable();
  bool CheckRewardIsAvailable();
  void DestroyBanner();
  void HideBanner();
  void ShowHideBanner();
  void ShowBannerAtTop();
  void ShowBannerAtBottom();

  IAdsProvider* provider() const;  // the attached provider, none until ads are initialised

  static void Reflect(engine::TypeBuilder<AdsManager>& t);

 private:
  // The provider InitializeAds attaches to this object.
  IAdsProvider* AttachProvider();
  void ShowConsentDialogue();
  void InitializeAds();
  void LoadMainScene();
  // Logs the refusal and answers true while no store account is selected.
  bool Refuses() const;
  // Named-operation forms (no callbacks).
  void ShowInterstitialNoCallbacks() { ShowInterstitial(); }
  void ShowBannerNoCallbacks() { ShowBanner(); }
  void ShowRewardAdNoCallbacks() { ShowRewardAd(); }

  engine::Ref<engine::Component> _adsProvider;
  int _userAge = 0;
};

}  // namespace icestand
