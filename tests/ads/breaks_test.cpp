// Countdown breaks before interstitials in both game scenes, and the loading screen's ad hook,
// played through the runner with the test ad network.
#include <gtest/gtest.h>

#include "ads/AdsRun.h"

namespace {

// Live ads and no app-open ad at start-up; the first interstitial is ready long before play.
const std::string kAds = std::string(ads::kLive) + R"(, "AdsManager.enableMediationAppOpenAD": false)";
const std::string kNoInterstitial = kAds + R"(, "adNetwork.fill.interstitial": false)";

// App start to the gameplay scene: the menu's intro, Play, the first loading screen (no ad).
const std::string kToGameplay = "wait 12.5\ntap @A_mainMenu.buttons[0]\nwait 5.2\n";
// On to the topping scene: its loading screen shows an interstitial halfway, closed when it can be.
const std::string kToTopping = kToGameplay + "send @B_GamePlay ToppingScene\nwait 2.6\nwait 2.1\ntap @AdClose\nwait 3\n";

double TimeOfLog(const ads::Run& run, const std::string& text) { return run.TimeOf("log", "text", text); }

struct Scene {
  const char* controller;
  std::string toScene;
};

class CountdownBreak : public ::testing::TestWithParam<Scene> {};

// The panel shows, "3", "2" and "1" follow a second apart, the panel hides at 4 s with "Ad" and
// the interstitial; a second break shows the "1" the first one left during its first second.
TEST_P(CountdownBreak, CountsThreeTwoOneThenShowsTheInterstitial) {
  const std::string c = GetParam().controller;
  const std::string panel = "dump @" + c + ".AdPanel\n", count = "dump @" + c + ".AdTxt\n";
  ads::Run run(GetParam().toScene + "send @" + c + " ShowAd\nwait 0.5\n" + panel + count + "wait 1\n" + count +
                   "wait 1\n" + count + "wait 1\n" + count + "wait 1\n" + panel +
                   "wait 2.1\ntap @AdClose\nwait 1.5\n"
                   "send @" + c + " ShowAd\nwait 0.5\n" + count + "wait 1\n" + count + "wait 3\nwait 2.1\ntap @AdClose\n",
               kAds);
  auto panels = run.Events("dump");
  std::vector<std::string> texts;
  std::vector<bool> shown;
  for (auto& d : panels) {
    if (d["target"].get<std::string>().find("AdTxt") != std::string::npos) texts.push_back(d["text"]);
    else shown.push_back(d["active"]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "3", "2", "1", "1", "3"}));
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  EXPECT_EQ(run.Count("Ad"), 2u);
  EXPECT_EQ(run.CountAd("interstitial opened"), c == "B_GamePlay" ? 2u : 3u);  // + the topping scene's loading ad
  // The ad comes after the panel has gone: "Ad" first, then the network's show.
  double ad = TimeOfLog(run, "Ad");
  double hidden = panels[5]["t"].get<double>();
  EXPECT_LE(ad, hidden);
  EXPECT_GE(ad, panels[4]["t"].get<double>());
  EXPECT_EQ(run.Lines("error"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothScenes, CountdownBreak,
                         ::testing::Values(Scene{"B_GamePlay", kToGameplay}, Scene{"C_ToppingManager", kToTopping}),
                         [](const auto& info) { return std::string(info.param.controller); });

TEST(CountdownBreaks, NoInterstitialReadyShowsNoPanelAndStartsALoad) {
  ads::Run run(kToGameplay + "send @B_GamePlay ShowAd\nwait 0.5\ndump @B_GamePlay.AdPanel\nwait 5\n", kNoInterstitial);
  EXPECT_FALSE(run.Events("dump").at(0)["active"]);
  EXPECT_EQ(run.Count("Ad"), 0u);
  double asked = TimeOfLog(run, "[Mediation] Mediation Interstitial is not Loaded");
  ASSERT_GE(asked, 0);
  bool loadAfter = false;
  for (auto& e : run.Events("ad"))
    loadAfter = loadAfter || (e["unit"] == "interstitial" && e["act"] == "load" && e["t"].get<double>() >= asked);
  EXPECT_TRUE(loadAfter);
  EXPECT_EQ(run.CountAd("interstitial show"), 0u);
}

// While the panel is up a world button, a screen button under its shade and a drag all do
// nothing; once it has gone the same touches work.
TEST(CountdownBreaks, ThePanelTakesEveryTouchWhileUp) {
  const std::string go = "tap @B_GamePlay.G_items[21]/0\n";
  const std::string pour = "drag @B_GamePlay.G_items[0] @B_GamePlay.mouldData[0].mouldObject 0.4\n";
  ads::Run run(kToGameplay + "wait 2.1\nsend @B_GamePlay ShowAd\nwait 1\n" + go + "tap @Canvas/Home\nwait 0.3\n" +
                   "dump @B_GamePlay.panelScenes[0]\nwait 3\nwait 2.1\ntap @AdClose\nwait 0.5\n" + go + "wait 2.1\n" +
                   "dump @B_GamePlay.panelScenes[0]\ntap @B_GamePlay.panelScenes[0]/1\nwait 3.1\n"
                   "send @B_GamePlay ShowAd\nwait 1\n" + pour + "wait 3\nwait 2.1\ntap @AdClose\nwait 0.5\n"
                   "dump @B_GamePlay.panelScenes[1]\n" + pour + "wait 4.1\n",
               kAds);
  auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_FALSE(dumps[0]["active"]);  // the shop's go control did nothing
  EXPECT_TRUE(dumps[1]["active"]);   // and did its work once the panel had gone
  EXPECT_TRUE(dumps[2]["active"]);   // at the pouring station
  // Home under the shade never left the scene; the jug poured only after the break.
  size_t loadings = 0;
  for (auto& s : run.Events("scene")) loadings += s["name"] == "Loading";
  EXPECT_EQ(loadings, 1u);  // the one that led here
  double pourBreakEnds = dumps[2]["t"].get<double>();
  size_t pours = 0;
  for (auto& e : run.Events("sound"))
    if (e["act"] == "play" && e["name"] == "waterPouring") {
      EXPECT_GT(e["t"].get<double>(), pourBreakEnds);
      ++pours;
    }
  EXPECT_EQ(pours, 1u);
  EXPECT_EQ(run.Count("Ad"), 2u);
}

// The controller ends with its scene, and its countdown with it: no "Ad", no request of its own.
TEST(CountdownBreaks, ASceneLeftDuringTheCountdownAsksForNoInterstitial) {
  ads::Run run(kToGameplay + "send @B_GamePlay ShowAd\nwait 2\nsend @B_GamePlay Home\nwait 3\nwait 2.1\ntap @AdClose\nwait 3\n",
               kAds);
  EXPECT_EQ(run.Count("Ad"), 0u);
  // The one interstitial shown is the loading screen's, halfway through its bar.
  ASSERT_EQ(run.CountAd("interstitial show"), 1u);
  double loading = -1;  // the loading screen that Home opened
  for (auto& s : run.Events("scene"))
    if (s["name"] == "Loading") loading = s["t"];
  double shown = -1;
  for (auto& e : run.Events("ad"))
    if (e["unit"] == "interstitial" && e["act"] == "show") shown = e["t"];
  EXPECT_NEAR(shown - loading, 2.5, 0.05);
}

// With no ad ready the hook asks, is told no, and the bar still ends at 5 s; the first load asks nothing.
TEST(LoadingHook, AsksOnEveryLoadButTheFirstAndNeverDelaysTheSceneChange) {
  ads::Run run(kToGameplay + "send @B_GamePlay Home\nwait 5.5\n", kNoInterstitial);
  std::vector<std::pair<std::string, double>> scenes;
  for (auto& s : run.Events("scene")) scenes.emplace_back(s["name"], s["t"]);
  ASSERT_EQ(scenes.size(), 6u);  // splash, menu, Loading, gameplay, Loading, menu
  EXPECT_NEAR(scenes[3].second - scenes[2].second, 5.0, 0.05);
  EXPECT_NEAR(scenes[5].second - scenes[4].second, 5.0, 0.05);
  EXPECT_EQ(run.Count("[Mediation]  NoCode Interstitial ad has not been cached."), 1u);
  double refused = TimeOfLog(run, "[Mediation]  NoCode Interstitial ad has not been cached.");
  EXPECT_NEAR(refused - scenes[4].second, 2.5, 0.05);
}

}  // namespace
