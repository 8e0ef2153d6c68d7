/*
 * Plays scripted sessions against the test ad network and checks how ads are loaded, shown, closed
 * and retried. Scripts send messages and tap, while actions, keyed by a count of 1/60 s frames,
 * call the facade in mid-run where a callback has to be passed. The trace is then counted and
 * timed by ad unit, log text, focus and scene. Game time stands still while an interstitial is
 * open, so a script's waits can add up to more than the times in the trace.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdsRun.h"
#include "engine/input/Input.h"
#include "engine/media/AudioSource.h"
#include "engine/view/Camera.h"
#include "engine/platform/testads/TestAdNetwork.h"
#include "engine/services/App.h"
#include "game/ads/AdsManager.h"

using icestand::AdsManager;

namespace {
// Live ads with no app-open ad at start-up, so the splash is free for the test's own shows.
const std::string kNoAppOpen = std::string(ads::kLive) + R"(, "AdsManager.enableMediationAppOpenAD": false)";
// The facade's splash switch at once: the first app-open ad loads too late for the start-up show.
const std::string kSwitchedEarly =
    std::string(ads::kLive) + R"(, "AdsManager.splashSceneSwitch": "Enable", "AdsManager.splashSceneSwitchTime": 0)";

// Valid only once a run has created the facade, which holds for actions since they execute during
// the run.
AdsManager& Facade() { return *AdsManager::Instance; }
// A callback that records what it was called with.
icestand::AdCallback Into(std::vector<std::string>& calls) {
  // Holds the vector by reference, so it must outlive the run; the tests declare it before the run
  // for that reason.
  return [&calls](const std::string& text) { calls.push_back(text); };
}
}  // namespace

TEST(Mediation, FailedInitialisationIsNotRetriedAndShowsAnswerFalseWithTheirLines) {
  ads::Run run("wait 2\nsend @AdsManager ShowInterstitial\nsend @AdsManager ShowRewardAd\nwait 10\n",
               std::string(ads::kLive) + R"(, "adNetwork.initSucceeds": false)");
  auto lines = run.Lines();
  // Stops here if lines are absent, as the next checks index the first three; the exact count
  // comes after them.
  ASSERT_GE(lines.size(), 3u);
  // A find at position 0 works as a starts-with test, leaving the error's number and text open.
  EXPECT_EQ(lines[0].rfind("[Mediation]  NoCode OnSdkInitializedEvent, success:False, error: Error ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "Failed to Initialize  Mediation AD");
  EXPECT_EQ(lines[2], "[Mediation]  NoCode Interstitial ad has not been cached.");
  EXPECT_EQ(lines.size(), 3u);  // the rewarded show answers false silently
  // Twelve seconds pass in this run, so a retry of the initialisation would have been counted.
  EXPECT_EQ(run.CountAd("sdk init"), 1u);
  EXPECT_EQ(run.CountAd("interstitial show") + run.CountAd("rewarded show") + run.CountAd("interstitial load"), 0u);
}

// Audio that only records when it is paused and resumed.
struct PauseLog : engine::AudioBackend {
  std::vector<bool> pauses;
  // A fixed handle is enough, as Stop and SetVolume ignore theirs.
  int Play(const engine::AudioClip&, float, bool) override { return 1; }
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  void Pause(bool paused) override { pauses.push_back(paused); }
};

TEST(Mediation, SecondInterstitialShowReplacesTheCallbacksAndTheGamePausesUntilClosed) {
  std::vector<std::string> first, second;
  // Both shows fall in the same frame, 120 / 60 = 2 s, so the second arrives before the first can
  // finish. One ad opens and only the later callback is answered.
  ads::Actions actions{{120, [&] {
                          Facade().ShowInterstitial(Into(first));
                          Facade().ShowInterstitial(Into(second));
                        }}};
  PauseLog audio;
  engine::AudioBackend::Set(&audio);
  ads::Run run("wait 2.1\ndump @Logo\nwait 1\ndump @Logo\nwait 1\ntap @AdClose\nwait 0.5\ndump @Logo\nwait 3\n",
               kNoAppOpen, actions);
  // Taken out before the first ASSERT, which can leave the test early, because the backend is a
  // local object.
  engine::AudioBackend::Set(nullptr);
  // One pause and one resume, although two shows were asked for.
  EXPECT_EQ(audio.pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<std::string>{"Interstitial Shown"});
  EXPECT_EQ(run.CountAd("interstitial opened"), 1u);
  EXPECT_EQ(run.Count("[Mediation] OnInterstitialAdClosedEvent event received"), 1u);
  // Paused while shown: the clock and the logo's pulse stand still; closing resumes them.
  auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0]["t"], dumps[1]["t"]);
  EXPECT_EQ(dumps[0]["scale"], dumps[1]["scale"]);
  EXPECT_GT(dumps[2]["t"].get<double>(), dumps[1]["t"].get<double>());
  EXPECT_NE(dumps[2]["scale"], dumps[1]["scale"]);
  std::vector<bool> focus;
  for (auto& e : run.Events("focus")) focus.push_back(e["focused"]);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  // The splash's own switch waited for the ad: 3 s of game time, not of frames.
  EXPECT_NEAR(run.TimeOf("scene", "name", "mainMenu"), 3.0, 0.05);
  // Closed and reloaded.
  EXPECT_EQ(run.CountAd("interstitial load"), 2u);
}

TEST(Mediation, RewardedKindsCompleteOnlyWhenTheCountdownRanOut) {
  struct Case {
    const char* name;
    std::string settings, ending;
    const char* shownUnit;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"both kinds loaded: the rewarded interstitial, watched", kNoAppOpen, "wait 5.5\ntap @AdClose\n",
       "rewardedInterstitial", {"Reward received"}},
      {"rewarded only, closed by the back key", kNoAppOpen + R"(, "adNetwork.fill.rewardedInterstitial": false)",
       "wait 1\nkey back\n", "rewarded", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> calls;
    ads::Actions actions{{120, [&] { Facade().ShowRewardAd(Into(calls)); }}};
    ads::Run run("wait 2.1\n" + c.ending + "wait 3\n", c.settings, actions);
    EXPECT_EQ(calls, c.calls);
    // With both kinds filled the rewarded interstitial is chosen; the plain rewarded ad is shown
    // when the other has no fill.
    EXPECT_EQ(run.CountAd(std::string(c.shownUnit) + " opened"), 1u);
    EXPECT_EQ(run.CountAd(std::string(c.shownUnit) + " closed"), 1u);
    // The expected callbacks double as the expected rewards: one for the ad watched to its end,
    // none for the one closed after a second.
    EXPECT_EQ(run.CountAd(std::string(c.shownUnit) + " earned"), c.calls.size());
  }
}

TEST(Mediation, AppOpenShowsOnceAtStartUpAndNeverOnAFocusReturn) {
  ads::Run run("wait 4\ntap @AdClose\nwait 3\nfocus off\nfocus on\nwait 3\nfocus off\nfocus on\nwait 2\n");
  EXPECT_EQ(run.CountAd("appOpen show"), 1u);
  EXPECT_EQ(run.Count("My Log: Show App Open Ad on Start..."), 1u);
  EXPECT_EQ(run.Count("My Log: Show App Open Ad with application focus : True"), 0u);
  EXPECT_EQ(run.Count("[Mediation] OnAppOpenAdLoadedEvent event received"), 1u);  // later loads say nothing
  // One load at start-up and another after the ad was closed.
  EXPECT_EQ(run.CountAd("appOpen loaded"), 2u);
  // The ad itself takes the focus and gives it back, 2 events, and the script's two off/on pairs
  // add 4.
  EXPECT_EQ(run.Events("focus").size(), 6u);
}

TEST(Mediation, AfterTheSplashSwitchAppOpenWaitsForAFocusReturnButNotWithinTwoSecondsOfAnInterstitial) {
  // Frame 150 is 2.5 s, just inside the script's first wait of 2.6 s.
  ads::Actions actions{{150, [] { Facade().ShowInterstitial(); }}};
  ads::Run run(
      "wait 2.6\nwait 2\ntap @AdClose\nwait 1\nfocus off\nfocus on\n"  // 1 s after the close: nothing
      "wait 2\nfocus off\nfocus on\nwait 2.5\ntap @AdClose\nwait 1\n",  // 3 s after: the app-open ad
      kSwitchedEarly, actions);
  EXPECT_TRUE(Facade().isSceneSwitchedForAppOpen);
  EXPECT_EQ(run.Count("My Log: Show App Open Ad on Start..."), 0u);
  // Closing an ad returns the focus too, yet of all the returns in this run only the one 3 s after
  // the interstitial's close brings the app-open ad.
  EXPECT_EQ(run.Count("My Log: Show App Open Ad with application focus : True"), 1u);
  EXPECT_EQ(run.CountAd("appOpen opened"), 1u);
  EXPECT_EQ(run.CountAd("interstitial opened"), 1u);
}

TEST(Mediation, BannerPlacementDestroyAndTap) {
  ads::Run run(
      "wait 2\ntap @AdBanner\nsend @AdsManager ShowBannerAtTop\nwait 1.5\n"
      "send @AdsManager DestroyBanner\nsend @AdsManager ShowHideBanner\nwait 1\n"
      "send @AdsManager ShowBannerAtBottom\nwait 1.5\n",
      kNoAppOpen + R"(, "adNetwork.bannerUrl": "https://games.test/more")");
  EXPECT_EQ(run.Events("url").size(), 1u);
  EXPECT_EQ(run.Events("url")[0]["url"], "https://games.test/more");
  // ShowBannerAtTop destroys the start-up banner before loading its own, DestroyBanner removes
  // that one, and ShowBannerAtBottom tries again with nothing left. ShowHideBanner after the
  // destroy loads no new banner, which keeps the loads at three: start-up, top and bottom.
  EXPECT_EQ(run.Count("Destroy Banner"), 3u);
  EXPECT_EQ(run.Count("Banner AD Destroyed successfully!"), 2u);  // the third found none
  EXPECT_EQ(run.Count("Banner Ad Loaded"), 3u);
  EXPECT_EQ(run.Count("AdsManager : Loading Banner Ad... AdsManager (MediationAdsProvider)"), 2u);
  auto* net = engine::ads::TestAdNetwork::Current();
  ASSERT_EQ(net->visibleBanners().size(), 1u);
  EXPECT_EQ(net->visibleBanners()[0].position, engine::ads::BannerPosition::BottomCenter);
  // The game's view stands clear of the banner.
  float x, y, w, h;
  engine::Camera::main()->Viewport(x, y, w, h);
  // The viewport's y counts from the bottom edge, so a bottom banner pushes it up by at least the
  // banner's height.
  EXPECT_GE(y, net->visibleBanners()[0].rect.h);
  EXPECT_LE(y + h, engine::Screen::height());
}

TEST(Mediation, TopBannerLeavesTheTopStripAndAHiddenOneGivesItBack) {
  ads::Run run("wait 2\nsend @AdsManager HideBanner\nwait 0.1\n",
               kNoAppOpen + R"(, "AdsManager.bannerPlacement": "Top")");
  EXPECT_EQ(run.Count("Hiding..."), 1u);
  EXPECT_TRUE(engine::ads::TestAdNetwork::Current()->visibleBanners().empty());
  // Hiding is enough to free the strip; the banner need not be destroyed.
  EXPECT_EQ(engine::Screen::reservedTop(), 0);
  auto events = run.AdEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "banner hide"), events.end());
}

TEST(Mediation, FailedLoadsAndOpensAreLoggedAndRetriedAsEachUnitSays) {
  ads::Run run("wait 2\nsend @AdsManager ShowInterstitial\nwait 8\n",
               kNoAppOpen + R"(, "adNetwork.openFails": true, "adNetwork.fill.rewarded": false,
                               "adNetwork.fill.rewardedInterstitial": false, "adNetwork.fill.banner": false)");
  EXPECT_EQ(run.Count("[Mediation] OnInterstitialAdOpenFailedEvent event received with error: "
                      "Error -23: Ad failed to display"),
            1u);
  EXPECT_TRUE(run.Events("focus").empty());  // the game never lost its focus
  EXPECT_EQ(run.CountAd("interstitial load"), 2u);  // reloaded after the failed open
  // A single failure in ten seconds: the banner is not asked for again within this run.
  EXPECT_EQ(run.Count("[Mediation] OnBannerAdFailedToLoadEvent event received with error: Error 204: No fill"), 1u);
  // The rewarded unit retries by itself (fails at 1.5 s, 4.5 s, 9.5 s); the rewarded interstitial is
  // asked again by the provider, 2 s and then 4 s after its failures.
  EXPECT_EQ(run.CountAd("rewardedInterstitial loadFailed"), 3u);
  EXPECT_EQ(run.Count("[Mediation] OnRewardedInterstitialAdLoadFailedEvent event received with error: "
                      "Error 204: No fill"),
            3u);
  EXPECT_EQ(run.CountAd("rewarded loadFailed"), 3u);
}

// Seconds from each failed load of a unit to its next load request.
static std::vector<double> PausesAfterFailures(const ads::Run& run, const std::string& unit) {
  std::vector<double> out;
  // Negative means no failure is waiting for its next load.
  double failedAt = -1;
  for (auto& e : run.Events("ad", "unit", unit)) {
    if (e["act"] == "loadFailed") failedAt = e["t"].get<double>();
    if (e["act"] == "load" && failedAt >= 0) {
      // Rounded to milliseconds, so that a pause measured as 2.0000001 compares equal to 2.
      out.push_back(std::round((e["t"].get<double>() - failedAt) * 1000) / 1000);
      // Cleared so that a load following a success or a close, not a failure, adds no pause.
      failedAt = -1;
    }
  }
  return out;
}

TEST(Mediation, TheRewardedInterstitialIsAskedAgainAfterGrowingPausesThatASuccessfulLoadResets) {
  {
    SCOPED_TRACE("no fill for four minutes");
    ads::Run run("wait 240\n", kNoAppOpen + R"(, "adNetwork.fill.rewardedInterstitial": false)");
    // The pause doubles up to 64 s and stays there. These seven add up to 190 s; an eighth would
    // end at 254 s, past the run's 240.
    EXPECT_EQ(PausesAfterFailures(run, "rewardedInterstitial"), (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    // The first request plus one after each of the seven pauses.
    EXPECT_EQ(run.CountAd("rewardedInterstitial load"), 8u);
  }
  {
    SCOPED_TRACE("a fill after three failures, then none again");
    // The fill comes on at 12 s, within the third pause of 8 s, so the fourth request succeeds. It
    // goes off at 19 s, which leaves the loaded ad usable for the show at 20 s but makes the
    // reload after its close fail.
    ads::Actions actions{{12 * 60, [] { engine::App::OverrideSetting("adNetwork.fill.rewardedInterstitial", "true"); }},
                         {19 * 60, [] { engine::App::OverrideSetting("adNetwork.fill.rewardedInterstitial", "false"); }}};
    ads::Run run("wait 20\nsend @AdsManager ShowRewardAd\nwait 6\ntap @AdClose\nwait 10\n",
                 kNoAppOpen + R"(, "adNetwork.fill.rewardedInterstitial": false)", actions);
    EXPECT_EQ(run.CountAd("rewardedInterstitial closed"), 1u);
    // The reload after the close follows a success, so it adds no entry; its failure starts again
    // at 2 instead of going on to 16. The next pause of 8 s does not end before the script does.
    EXPECT_EQ(PausesAfterFailures(run, "rewardedInterstitial"), (std::vector<double>{2, 4, 8, 2, 4}));
  }
}
