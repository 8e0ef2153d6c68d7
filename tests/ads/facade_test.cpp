#include <gtest/gtest.h>

#include "ads/AdsRun.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "game/ads/AdsManager.h"
#include "game/ads/LegacyMediationAdsProvider.h"

using icestand::AdsManager;

TEST(AdsFacade, NoAccountRefusesEveryRequestWithItsLineAndAttachesNoProvider) {
  ads::Run run(
      "send @AdsManager ShowInterstitial\nsend @AdsManager ShowRewardAd\nsend @AdsManager ShowBanner\n"
      "send @AdsManager CheckInterstitialIsAvailable\nsend @AdsManager CheckRewardIsAvailable\n"
      "send @AdsManager DestroyBanner\nsend @AdsManager HideBanner\nsend @AdsManager ShowHideBanner\n"
      "wait 3\n",
      R"("AdsManager.accountName": "None", "AdsManager.userConsent": "None")");
  EXPECT_EQ(run.Count("No Account Selected!", "error"), 8u);
  EXPECT_TRUE(run.AdEvents().empty());
  ASSERT_TRUE(AdsManager::Instance.get());
  EXPECT_EQ(AdsManager::Instance->provider(), nullptr);

  engine::LogCapture log;
  AdsManager::Instance->OnConsentUser(false, 30);
  EXPECT_TRUE(log.lines().empty());
  AdsManager::Instance->OnConsentUser(true, 30);
  EXPECT_EQ(log.errors(), std::vector<std::string>{"No Account Selected!"});
  EXPECT_EQ(AdsManager::Instance->GetUserCurrentAge(), 0);
  EXPECT_EQ(AdsManager::Instance->provider(), nullptr);
}

TEST(AdsFacade, ConsentModeWaitsForTheDialogueAndAnAcceptedConsentStartsAds) {
  // The shipped splash: consent first. Until someone confirms, nothing of the ad network runs.
  ads::Run run("wait 4\n", "");
  EXPECT_TRUE(run.AdEvents().empty());
  ASSERT_TRUE(AdsManager::Instance.get());
  EXPECT_EQ(AdsManager::Instance->provider(), nullptr);
  EXPECT_FALSE(AdsManager::Instance->CheckInterstitialIsAvailable());

  AdsManager::Instance->OnConsentUser(true, 30);
  EXPECT_EQ(AdsManager::Instance->GetUserCurrentAge(), 30);
  ASSERT_NE(AdsManager::Instance->provider(), nullptr);
  EXPECT_EQ(AdsManager::Instance->provider()->ToString(), "AdsManager (MediationAdsProvider)");
}

TEST(AdsFacade, SecondFacadeWithAReloadedSplashDestroysItsOwnObject) {
  ads::Run run("wait 1\n");
  AdsManager* first = AdsManager::Instance.get();
  ASSERT_TRUE(first && first->provider());
  engine::World::Get().LoadScene("splash");
  for (int i = 0; i < 3; ++i) engine::World::Get().Step(1.0f / 60);
  EXPECT_EQ(AdsManager::Instance.get(), first);
  int facades = 0;
  engine::World::Get().ForEachObject([&](engine::Object& o) { facades += o.GetComponent<AdsManager>() != nullptr; });
  EXPECT_EQ(facades, 1);
  EXPECT_NE(first->provider(), nullptr);
}

TEST(AdsFacade, SettingsOverrideEditorFieldsByNameOrValue) {
  // The facade's own switch, 2 s after initialisation, to build index 1.
  ads::Run run("wait 2.5\n", std::string(ads::kLive) +
                                 R"(, "AdsManager.splashSceneSwitch": "Enable", "AdsManager.splashSceneSwitchTime": 2,
                                    "AdsManager.bannerPlacement": 0, "AdsManager.enableMediationAppOpenAD": false,
                                    "AdsManager.gameBanner": "Sideways")");
  EXPECT_NEAR(run.TimeOf("scene", "name", "mainMenu"), 2.0, 0.05);
  AdsManager& facade = *AdsManager::Instance;
  EXPECT_TRUE(facade.isSceneSwitchedForAppOpen);
  EXPECT_EQ(facade.bannerPlacement, AdsManager::BannerPlacement::Top);
  EXPECT_FALSE(facade.enableMediationAppOpenAD);
  EXPECT_EQ(facade.gameBanner, AdsManager::GameBanner::AutoInitialize);  // a bad value changes nothing
  ASSERT_EQ(run.Lines("error").size(), 1u);
  EXPECT_NE(run.Lines("error")[0].find("AdsManager.gameBanner"), std::string::npos);
}

TEST(AdsFacade, OneSceneBuildStillRaisesTheAppOpenSwitch) {
  ads::Run run("wait 0.2\n");
  auto& world = engine::World::Get();
  auto full = world.buildList();
  world.SetBuildList({full.front()});
  engine::SendMessage(AdsManager::Instance->gameObject(), "LoadMainScene");
  world.Step(1.0f / 60);
  EXPECT_TRUE(AdsManager::Instance->isSceneSwitchedForAppOpen);
  EXPECT_EQ(world.activeSceneName(), "splash");
  world.SetBuildList(full);
}

TEST(AdsFacade, LegacyProviderRaisesNotImplementedThatTheCallBoundaryLogs) {
  engine::World::Get().Reset();
  engine::LogCapture log;
  auto* o = engine::CreateObject("Legacy");
  o->AddComponent<icestand::LegacyMediationAdsProvider>();
  engine::SendMessage(o, "LoadInterstitialAD");
  engine::SendMessage(o, "CheckRewardIsAvailable");
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_NE(log.errors()[0].find("LoadInterstitialAD is not implemented"), std::string::npos);
  engine::World::Get().Reset();
}
