// The age consent dialog of the shipped splash, played through the runner.
#include <gtest/gtest.h>

#include "ads/AdsRun.h"
#include "game/ads/AdsManager.h"

using icestand::AdsManager;

namespace {

// The shipped settings: a live account and the dialog first. The links are the test's own.
const char* kLinks = R"("AdsManager.privacyPolicyLink": "https://studio.test/privacy",
                        "AdsManager.termOfUseLink": "https://studio.test/terms")";

const std::string kDialog = "@consentDialogue";
std::string Dumps() { return "dump " + kDialog + "/Card/Age\ndump " + kDialog + "/Card/Continue\n"; }

struct Age {
  const char* name;
  std::string value;
  std::string label;
  bool continues;
};

class ConsentSlider : public ::testing::TestWithParam<Age> {};

// The label takes the value in its shortest form and continue answers only above 0.
TEST_P(ConsentSlider, LabelAndContinueFollowTheValue) {
  ads::Run run("wait 1\nsend " + kDialog + " OnSliderValueChange " + GetParam().value + "\nframes 1\n" + Dumps(), kLinks);
  auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["text"], GetParam().label);
  EXPECT_EQ(dumps[1]["interactable"], GetParam().continues);
}

INSTANTIATE_TEST_SUITE_P(Values, ConsentSlider,
                         ::testing::Values(Age{"Zero", "0", "0 Year(s) old", false},
                                           Age{"Whole", "12", "12 Year(s) old", true},
                                           Age{"Tens", "20", "20 Year(s) old", true},
                                           Age{"Hundred", "100", "100 Year(s) old", true},
                                           Age{"Fraction", "12.7", "12.7 Year(s) old", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Until an age is confirmed no ad starts and the splash waits; continue hands over the age
// (truncated), hides the dialog and the menu follows. The links open the facade's pages.
TEST(Consent, ConfirmingStartsAdsAndLetsTheSplashMoveOn) {
  ads::Run run("wait 1\ntap " + kDialog + "/Card/Privacy\ntap " + kDialog + "/Card/Terms\n" + Dumps() +
                   "wait 5\ndrag " + kDialog + "/Card/AgeSlider " + kDialog + "/Card/Privacy 0.4\nframes 1\n" + Dumps() +
                   "send " + kDialog + " OnSliderValueChange 12.7\nframes 1\n" +
                   "tap " + kDialog + "/Card/Continue\nwait 1\n",
               kLinks);
  auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(dumps[0]["text"], "0 Year(s) old");
  EXPECT_FALSE(dumps[1]["interactable"]);  // continue waits for an age
  EXPECT_EQ(dumps[2]["text"], "24 Year(s) old");  // slid by touch, in whole years
  EXPECT_TRUE(dumps[3]["interactable"]);

  std::vector<std::string> urls;
  for (auto& u : run.Events("url")) urls.push_back(u["url"]);
  EXPECT_EQ(urls, (std::vector<std::string>{"https://studio.test/privacy", "https://studio.test/terms"}));

  double confirmed = dumps[3]["t"];
  auto adEvents = run.Events("ad");
  ASSERT_FALSE(adEvents.empty());
  EXPECT_GE(adEvents.front()["t"].get<double>(), confirmed - 0.05);  // nothing of the network before
  EXPECT_EQ(AdsManager::Instance->GetUserCurrentAge(), 12);
  // The splash held on past its 3 s and moved on (the dialog gone with it) once the age was given.
  double menu = run.TimeOf("scene", "name", "mainMenu");
  EXPECT_GT(menu, 6.0);
  EXPECT_NEAR(menu, confirmed, 0.1);
}

TEST(Consent, WithNoAccountConfirmingHidesTheDialogAndLogsTheRefusal) {
  ads::Run run("wait 4\nsend " + kDialog + " OnSliderValueChange 30\ndump " + kDialog + "/Card/Continue\ntap " + kDialog +
                   "/Card/Continue\nwait 2\n",
               std::string(kLinks) + R"(, "AdsManager.accountName": "None")");
  // The dialog went, and the splash with it, the moment the age was confirmed.
  EXPECT_NEAR(run.TimeOf("scene", "name", "mainMenu"), run.Events("dump").at(0)["t"].get<double>(), 0.1);
  EXPECT_EQ(run.Lines("error"), std::vector<std::string>{"No Account Selected!"});
  EXPECT_TRUE(run.AdEvents().empty());
  EXPECT_EQ(AdsManager::Instance->GetUserCurrentAge(), 0);
}

}  // namespace
