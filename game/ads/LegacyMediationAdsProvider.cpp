/*
 * Supplies a component that satisfies the ad provider interface without showing or loading an ad.
 * Its operations all go through one helper that throws a GameError naming the operation, and
 * ToString alone returns normally. The type keeps no state, so there is no required order of
 * calls.
 */
#include "game/ads/LegacyMediationAdsProvider.h"

#include "engine/core/Errors.h"

namespace icestand {

ICE_REGISTER(LegacyMediationAdsProvider)

namespace {
// Marked noreturn so that the bool methods below can end without a return statement. For
// HideBanner the text is "LegacyMediationAdsProvider.HideBanner is not implemented".
[[noreturn]] void NotImplemented(const char* operation) {
  throw engine::GameError(std::string("LegacyMediationAdsProvider.") + operation + " is not implemented");
}
}  // namespace

// Lists the operations that take no arguments. The three Show operations, which take callbacks,
// are not in the table and are reached through the C++ interface.
void LegacyMediationAdsProvider::Reflect(engine::TypeBuilder<LegacyMediationAdsProvider>& t) {
  using P = LegacyMediationAdsProvider;
  t.Op("Initialize", &P::Initialize).Op("LoadBannerAD", &P::LoadBannerAD).Op("LoadInterstitialAD", &P::LoadInterstitialAD)
      .Op("LoadRewardedAD", &P::LoadRewardedAD).Op("LoadAppOpenAD", &P::LoadAppOpenAD)
      .Op("CheckRewardIsAvailable", &P::CheckRewardIsAvailable)
      .Op("CheckInterstitialIsAvailable", &P::CheckInterstitialIsAvailable)
      .Op("CheckBannerIsAvailable", &P::CheckBannerIsAvailable).Op("HideBanner", &P::HideBanner)
      .Op("ShowHideBanner", &P::ShowHideBanner).Op("DestroyBanner", &P::DestroyBanner);
}

void LegacyMediationAdsProvider::Initialize() { NotImplemented("Initialize"); }
// The callbacks are unnamed and dropped: not even the failure callback runs, so the caller learns
// of the failure from the exception alone.
bool LegacyMediationAdsProvider::ShowBannerAd(AdCallback, AdCallback, AdCallback) { NotImplemented("ShowBannerAd"); }
bool LegacyMediationAdsProvider::ShowInterstitialAd(AdCallback, AdCallback, AdCallback) {
  NotImplemented("ShowInterstitialAd");
}
bool LegacyMediationAdsProvider::ShowRewardedAd(AdCallback, AdCallback, AdCallback) { NotImplemented("ShowRewardedAd"); }
void LegacyMediationAdsProvider::LoadBannerAD() { NotImplemented("LoadBannerAD"); }
void LegacyMediationAdsProvider::LoadInterstitialAD() { NotImplemented("LoadInterstitialAD"); }
void LegacyMediationAdsProvider::LoadRewardedAD() { NotImplemented("LoadRewardedAD"); }
void LegacyMediationAdsProvider::LoadAppOpenAD() { NotImplemented("LoadAppOpenAD"); }
bool LegacyMediationAdsProvider::CheckRewardIsAvailable() { NotImplemented("CheckRewardIsAvailable"); }
bool LegacyMediationAdsProvider::CheckInterstitialIsAvailable() { NotImplemented("CheckInterstitialIsAvailable"); }
bool LegacyMediationAdsProvider::CheckBannerIsAvailable() { NotImplemented("CheckBannerIsAvailable"); }
void LegacyMediationAdsProvider::HideBanner() { NotImplemented("HideBanner"); }
void LegacyMediationAdsProvider::ShowHideBanner() { NotImplemented("ShowHideBanner"); }
void LegacyMediationAdsProvider::DestroyBanner() { NotImplemented("DestroyBanner"); }
// Does not throw, so the provider can still be named in logs. On an object called "AdsManager" the
// text has the form "AdsManager (LegacyMediationAdsProvider)".
std::string LegacyMediationAdsProvider::ToString() const { return gameObject()->name + " (" + Type().name + ")"; }

}  // namespace icestand
