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
  enum class Account { GooglePlay = 0, AppStore = 1, Amazon = 2, None = 3 };
  enum class SplashSceneSwitcher { Enable = 0, Disable = 1 };
  enum class BannerPlacement { Top = 0, Bottom = 1 };
  enum class GameBanner { AutoInitialize = 1, ManualInitialize = 2, Disable = 3 };
  enum class UserConsent { ShowConsent = 0, None = 1 };
  enum class AdsProvider { Mediation = 0, CrossPromotion = 1 };
  enum class MediationGooglePlayPrivacyPolicyAccount { Vossenhall = 0, Quorrelby = 1, Pelmora = 2, AddManually = 3 };
  enum class MediationAppStorePrivacyPolicyAccount { Account1 = 0, Account2 = 1, Account3 = 2, AddManually = 3 };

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

namespace engine {
template <>
struct EnumNames<icestand::AdsManager::Account> {
  using E = icestand::AdsManager::Account;
  static constexpr std::pair<const char*, E> values[] = {
      {"GooglePlay", E::GooglePlay}, {"AppStore", E::AppStore}, {"Amazon", E::Amazon}, {"None", E::None}};
};
template <>
struct EnumNames<icestand::AdsManager::SplashSceneSwitcher> {
  using E = icestand::AdsManager::SplashSceneSwitcher;
  static constexpr std::pair<const char*, E> values[] = {{"Enable", E::Enable}, {"Disable", E::Disable}};
};
template <>
struct EnumNames<icestand::AdsManager::BannerPlacement> {
  using E = icestand::AdsManager::BannerPlacement;
  static constexpr std::pair<const char*, E> values[] = {{"Top", E::Top}, {"Bottom", E::Bottom}};
};
template <>
struct EnumNames<icestand::AdsManager::GameBanner> {
  using E = icestand::AdsManager::GameBanner;
  static constexpr std::pair<const char*, E> values[] = {
      {"AutoInitialize", E::AutoInitialize}, {"ManualInitialize", E::ManualInitialize}, {"Disable", E::Disable}};
};
template <>
struct EnumNames<icestand::AdsManager::AdsProvider> {
  using E = icestand::AdsManager::AdsProvider;
  static constexpr std::pair<const char*, E> values[] = {{"Mediation", E::Mediation}, {"CrossPromotion", E::CrossPromotion}};
};
template <>
struct EnumNames<icestand::AdsManager::UserConsent> {
  using E = icestand::AdsManager::UserConsent;
  static constexpr std::pair<const char*, E> values[] = {{"ShowConsent", E::ShowConsent}, {"None", E::None}};
};
template <>
struct EnumNames<icestand::AdsManager::MediationGooglePlayPrivacyPolicyAccount> {
  using E = icestand::AdsManager::MediationGooglePlayPrivacyPolicyAccount;
  static constexpr std::pair<const char*, E> values[] = {
      {"Vossenhall", E::Vossenhall}, {"Quorrelby", E::Quorrelby}, {"Pelmora", E::Pelmora}, {"AddManually", E::AddManually}};
};
template <>
struct EnumNames<icestand::AdsManager::MediationAppStorePrivacyPolicyAccount> {
  using E = icestand::AdsManager::MediationAppStorePrivacyPolicyAccount;
  static constexpr std::pair<const char*, E> values[] = {
      {"Account1", E::Account1}, {"Account2", E::Account2}, {"Account3", E::Account3}, {"AddManually", E::AddManually}};
};
}  // namespace engine
