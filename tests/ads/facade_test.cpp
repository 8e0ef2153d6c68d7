/*
 * Runs the ads facade inside scripted game sessions and checks what it logs, which ad events it
 * causes and when a provider gets attached. A script of waits and sends, with settings written as
 * JSON members, goes to ads::Run; the trace it records is read afterwards. The world and
 * AdsManager::Instance stay alive once the script ends, so several tests go on to call the facade
 * or step the world by hand. The legacy provider test uses no run and builds its single object in
 * a reset world.
 */
#include <gtest/gtest.h>

#include "ads/AdsRun.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "game/ads/AdsManager.h"
#include "game/ads/LegacyMediationAdsProvider.h"
#include "game/ads/MediationAdsProvider.h"

using icestand::AdsManager;
using icestand::IAdsProvider;

TEST(AdsFacade, NoAccountRefusesEveryRequestWithItsLineAndAttachesNoProvider) {
  ads::Run run(
      "send @AdsManager ShowInterstitial\nsend @AdsManager ShowRewardAd\nsend @AdsManager ShowBanner\n"
      "send @AdsManager CheckInterstitialIsAvailable\nsend @AdsManager CheckRewardIsAvailable\n"
      "send @AdsManager DestroyBanner\nsend @AdsManager HideBanner\nsend @AdsManager ShowHideBanner\n"
      "wait 3\n",
      R"("AdsManager.accountName": "None", "AdsManager.userConsent": "None")");
  // Eight sends give eight lines, so start-up without an account adds no such line of its own.
  EXPECT_EQ(run.Count("No Account Selected!", "error"), 8u);
  EXPECT_TRUE(run.AdEvents().empty());
  ASSERT_TRUE(AdsManager::Instance.get());
  EXPECT_EQ(AdsManager::Instance->provider(), nullptr);

  // Opened after the run, so it holds just the lines of the two direct calls below; a refused
  // consent must add none.
  engine::LogCapture log;
  AdsManager::Instance->OnConsentUser(false, 30);
  EXPECT_TRUE(log.lines().empty());
  AdsManager::Instance->OnConsentUser(true, 30);
  EXPECT_EQ(log.errors(), std::vector<std::string>{"No Account Selected!"});
  // The age of 30 is dropped along with the request: a consent without an account stores nothing,
  // while the accepted one in the next test does.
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

  // No step follows this call, so the age and the provider must be in place by the time it
  // returns.
  AdsManager::Instance->OnConsentUser(true, 30);
  EXPECT_EQ(AdsManager::Instance->GetUserCurrentAge(), 30);
  ASSERT_NE(AdsManager::Instance->provider(), nullptr);
  EXPECT_EQ(AdsManager::Instance->provider()->ToString(), "AdsManager (MediationAdsProvider)");
}

TEST(AdsFacade, AMessageToTheFacadeRunsOneOperationWithOneLine) {
  // The provider sits on the facade's object; a message there must not reach it as well.
  struct Case {
    const char* message;
    double at;  // game time of the send
    std::vector<std::string> expected;  // log lines and "unit act" ad events of that frame
  } cases[] = {
      {"CheckInterstitialIsAvailable", 2.25, {"[Mediation] Mediation Interstitial is Loaded"}},
      {"CheckRewardIsAvailable", 2.35, {"rewarded load"}},  // nothing fills the rewarded kinds
      {"HideBanner", 2.45, {"Hiding...", "banner hide"}},
      {"ShowHideBanner", 2.55, {"banner show"}},
      {"DestroyBanner", 2.65, {"Destroy Banner", "banner destroy", "Banner AD Destroyed successfully!"}},
  };
  // The first send falls at 2.25 s and the others follow 0.1 s apart, so the third is at 2.25 + 2
  // * 0.1 = 2.45. Reordering the cases or changing a wait means changing their times too.
  std::string script = "wait 2.25\n";
  for (auto& c : cases) script += std::string("send @AdsManager ") + c.message + "\nwait 0.1\n";
  ads::Run run(script, std::string(ads::kLive) + R"(, "AdsManager.enableMediationAppOpenAD": false,
                                                    "adNetwork.fill.rewarded": false,
                                                    "adNetwork.fill.rewardedInterstitial": false)");
  for (auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> got;
    for (auto& e : run.result.trace) {
      // The tolerance is far below a step of 1/60 s, so events of neighbouring frames stay out.
      if (std::abs(e["t"].get<double>() - c.at) > 1e-4) continue;
      if (e["ev"] == "log") got.push_back(e["text"]);
      if (e["ev"] == "ad") got.push_back(e.value("unit", "") + " " + e.value("act", ""));
    }
    // Compares order as well as content, so a second delivery of the message would show up as an
    // extra entry.
    EXPECT_EQ(got, c.expected);
  }
}

TEST(AdsFacade, InitializeAdsIsNotAMessageAndASecondConsentAttachesNothing) {
  ads::Run run("send @AdsManager InitializeAds\nwait 3\n", ads::kLive);
  ASSERT_EQ(run.Lines("error").size(), 1u);
  EXPECT_EQ(run.Lines("error")[0], "No receiver for InitializeAds on AdsManager");
  AdsManager& facade = *AdsManager::Instance;
  IAdsProvider* first = facade.provider();
  ASSERT_NE(first, nullptr);

  facade.OnConsentUser(true, 40);  // the dialog's continue, pressed once more
  EXPECT_EQ(facade.provider(), first);
  // The pointer check alone would miss a second provider added beside the first, so the components
  // are counted too.
  EXPECT_EQ(facade.gameObject()->GetComponents<icestand::MediationAdsProvider>().size(), 1u);
}

TEST(AdsFacade, SecondFacadeWithAReloadedSplashDestroysItsOwnObject) {
  // With the settings argument left out, the run starts with ads live, unlike the empty string in
  // the consent test.
  ads::Run run("wait 1\n");
  AdsManager* first = AdsManager::Instance.get();
  ASSERT_TRUE(first && first->provider());
  engine::World::Get().LoadScene("splash");
  // Gives the reloaded splash time to wake its own facade and remove it before the count.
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
  // The setting gave the number 0, which stands for Top; splashSceneSwitch was given by name
  // instead.
  EXPECT_EQ(facade.bannerPlacement, AdsManager::BannerPlacement::Top);
  EXPECT_FALSE(facade.enableMediationAppOpenAD);
  EXPECT_EQ(facade.gameBanner, AdsManager::GameBanner::AutoInitialize);  // a bad value changes nothing
  ASSERT_EQ(run.Lines("error").size(), 1u);
  EXPECT_NE(run.Lines("error")[0].find("AdsManager.gameBanner"), std::string::npos);
}

TEST(AdsFacade, OneSceneBuildStillRaisesTheAppOpenSwitch) {
  ads::Run run("wait 0.2\n");
  auto& world = engine::World::Get();
  // A copy, because the list is cut to one scene next and put back at the end for the tests that
  // follow.
  auto full = world.buildList();
  world.SetBuildList({full.front()});
  engine::SendMessage(AdsManager::Instance->gameObject(), "LoadMainScene");
  world.Step(1.0f / 60);
  // The flag goes up even though there is no second scene to load, and the splash stays active.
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
  // This second send gets through only because the error raised by the first was stopped at the
  // call boundary.
  engine::SendMessage(o, "CheckRewardIsAvailable");
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_NE(log.errors()[0].find("LoadInterstitialAD is not implemented"), std::string::npos);
  engine::World::Get().Reset();
}
