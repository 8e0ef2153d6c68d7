// Rewarded unlock buttons: the locks over faces and fruits of the topping scene, and the
// component's own rules.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/AdsRun.h"
#include "engine/services/Prefs.h"
#include "game/ads/RewardedButton.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace {

// Rewarded ads ready, no interstitials (the loading screens stay free), no app-open ad.
const std::string kRewarded = std::string(ads::kLive) +
                              R"(, "AdsManager.enableMediationAppOpenAD": false, "adNetwork.fill.interstitial": false)";
// The topping scene with its sauce poured, so the decoration panels open.
const std::string kToTopping =
    "wait 12.5\ntap @A_mainMenu.buttons[0]\nwait 5.2\nsend @B_GamePlay ToppingScene\nwait 5.5\n"
    "tap @C_ToppingManager.bottleButtons[1]\nwait 1.1\ndrag @C_ToppingManager.T_items[0] 0.1,0.4 0.5\nwait 9.3\n"
    "tap @C_ToppingManager.T_items[14]\nwait 1.1\n";
const std::string kFaces = "tap @C_ToppingManager.MainButtons[2]\nframes 2\n";
// The fruit row shows three at a time: one step on brings the last fruit into view.
const std::string kFruits = "tap @C_ToppingManager.MainButtons[4]\nframes 2\ntap @Canvas/Panels/FruitPanel/NextFruits\nwait 0.5\n";
const std::string kFace2 = "@Canvas/Panels/FacePanel/Face2/Lock";
const std::string kFruit3 = "@Canvas/Panels/FruitPanel/Fruit3/Lock";
std::string Dump(const std::string& lock) { return "dump " + lock + "\n"; }

std::vector<std::pair<std::string, int>> Stored(const ads::Run& run) {
  std::vector<std::pair<std::string, int>> out;
  for (auto& p : run.Events("pref")) out.emplace_back(p["key"], p["value"]);
  return out;
}
bool Locked(const ads::Run& run, size_t n) { return run.Events("dump").at(n)["active"]; }
size_t RewardedShows(const ads::Run& run) {
  return run.CountAd("rewarded show") + run.CountAd("rewardedInterstitial show");
}

TEST(RewardedUnlock, AStoredKeyOpensTheItemWithoutAnAd) {
  TempDir tmp;
  std::ofstream(tmp.file("prefs.json")) << R"({"unlockFace2": 1, "unlockFruit3": 7})";
  ads::Run run(kToTopping + kFaces + Dump(kFace2) + kFruits + Dump(kFruit3), kRewarded, {}, tmp.file("prefs.json"));
  EXPECT_FALSE(Locked(run, 0));
  EXPECT_FALSE(Locked(run, 1));
  EXPECT_EQ(RewardedShows(run), 0u);
}

// A press on a lock shows a rewarded ad: the reward earned stores 1 under the lock's key and hides
// it; an ad closed early (back) keeps the lock.
TEST(RewardedUnlock, TheEarnedRewardStoresTheUnlockAndAnAdClosedEarlyDoesNot) {
  ads::Run run(kToTopping + kFaces + "tap " + kFace2 + "\nwait 5.2\ntap @AdClose\nwait 0.5\n" + Dump(kFace2) + kFruits +
                   "tap " + kFruit3 + "\nwait 1\nkey back\nwait 0.5\n" + Dump(kFruit3),
               kRewarded);
  EXPECT_EQ(RewardedShows(run), 2u);
  EXPECT_EQ(Stored(run), (std::vector<std::pair<std::string, int>>{{"unlockFace2", 1}}));
  EXPECT_FALSE(Locked(run, 0));
  EXPECT_TRUE(Locked(run, 1));
}

// The scene changes while the ad is up: the lock is gone when the reward comes, the unlock is kept.
TEST(RewardedUnlock, ALockGoneDuringTheAdStillStoresTheUnlock) {
  ads::Run run(kToTopping + kFaces + "tap " + kFace2 + "\nwait 1\nsend @C_ToppingManager Home\nframes 2\n" +
                   "wait 4.2\ntap @AdClose\nwait 1\n",
               kRewarded);
  EXPECT_GE(run.TimeOf("scene", "name", "Loading"), 0);
  EXPECT_EQ(Stored(run), (std::vector<std::pair<std::string, int>>{{"unlockFace2", 1}}));
  EXPECT_EQ(run.Lines("error"), std::vector<std::string>{});
}

class RewardedButtonRules : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Prefs::Get().Open("");
  }
  // A lock as a scene would hold it: its fields set before it wakes.
  icestand::RewardedButton& Lock(bool unlockedInEditor) {
    engine::Object* o = engine::CreateObject("Lock");
    o->SetActive(false);
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>();
    auto* lock = o->AddComponent<icestand::RewardedButton>();
    lock->isItemUnlocked = unlockedInEditor;
    lock->prefName = "unlockThing";
    o->SetActive(true);
    return *lock;
  }
};

// Unlocked in the editor: hidden at once, the store never written, no click attached.
TEST_F(RewardedButtonRules, UnlockedInTheEditorHidesWithoutTheStore) {
  icestand::RewardedButton& lock = Lock(true);
  EXPECT_FALSE(lock.gameObject()->activeSelf());
  EXPECT_TRUE(lock.GetComponent<engine::Button>()->onClick.calls.empty());
  EXPECT_FALSE(engine::Prefs::Get().HasKey("unlockThing"));
}

// Enabled again and again, a lock still asks for one ad per click.
TEST_F(RewardedButtonRules, TheClickIsAttachedOnce) {
  icestand::RewardedButton& lock = Lock(false);
  for (int i = 0; i < 3; ++i) {
    lock.SetEnabled(false);
    lock.SetEnabled(true);
  }
  auto& calls = lock.GetComponent<engine::Button>()->onClick.calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "ShowRewardAd");
  EXPECT_TRUE(lock.gameObject()->activeSelf());
}

}  // namespace
