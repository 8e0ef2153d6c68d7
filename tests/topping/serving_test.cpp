// The topping scene end to end: decorate by pointer, serve, and read the judgement from the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/TempDir.h"
#include "topping/ToppingRun.h"

using topping::Order;

namespace {

// Cone 2, ice 1 (shape 1 with sauce 1), ribbon 3; the player made cone shape 1.
const Order kOrder{2, 1, 3, 1};

const std::vector<std::string> kWinCues = {
    "particle play NextScene", "sound play buttonPress", "sound play panelComplete", "sound play won",
    "particle play win1",      "particle play win2",     "particle play gameWin",    "particle play NextScene"};
const std::vector<std::string> kLoseCues = {"particle play NextScene", "sound play buttonPress",
                                            "sound play panelComplete", "sound play lose"};

// Ends the sauce work, picks cone and ribbon, adds `extras` (which open `extraOpenings` panels) and
// opens panels until the finish bell shows; then serves. The open panel's own tab does not answer,
// so the extra openings alternate between the cone and the ribbon panel (extras are face and fruit).
std::string Decorate(int cone, int ribbon, const std::string& extras = "", int extraOpenings = 0) {
  std::string s = topping::EndSauce() + topping::Cone(cone) + topping::Ribbon(ribbon) + extras;
  for (int opened = 2 + extraOpenings, panel = 1; opened < 5; ++opened, panel = 4 - panel) s += topping::Open(panel);
  return s + topping::Serve();
}

std::vector<std::string> ErrorLines(const topping::Run& run) {
  std::vector<std::string> out;
  double since = run.SceneTime("toppingScene");
  for (auto& e : run.Events("log", "level", "error"))
    if (e["t"].get<double>() >= since) out.push_back(e["text"]);
  return out;
}

void ExpectWon(const topping::Run& run) {
  EXPECT_TRUE(run.Shown(32));
  EXPECT_FALSE(run.Shown(33));
  EXPECT_EQ(run.ServingCues(), kWinCues);
  // The next-customer control stands where try-again stood, which is hidden.
  EXPECT_TRUE(run.Shown(37));
  EXPECT_FALSE(run.Shown(39));
  EXPECT_EQ(run.Slot(37)["pos"], run.Slot(39)["pos"]);
  for (int slot : {37, 38, 39}) EXPECT_TRUE(run.Slot(slot)["collider"]);
  EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
}

void ExpectLost(const topping::Run& run) {
  EXPECT_FALSE(run.Shown(32));
  EXPECT_TRUE(run.Shown(33));
  EXPECT_EQ(run.ServingCues(), kLoseCues);
  EXPECT_FALSE(run.Shown(37));
  EXPECT_TRUE(run.Shown(38));
  EXPECT_TRUE(run.Shown(39));
  for (int slot : {38, 39}) EXPECT_TRUE(run.Slot(slot)["collider"]);
  EXPECT_EQ(ErrorLines(run), std::vector<std::string>{});
}

struct Decoration {
  const char* name;
  std::string extras;
  int openings;
  friend void PrintTo(const Decoration& c, std::ostream* os) { *os << c.name; }  // its name, not its bytes
};

class FaceAndFruit : public ::testing::TestWithParam<Decoration> {};

TEST_P(FaceAndFruit, NeverChangeAWinningTreat) {
  topping::Run run(kOrder, topping::Pour(1) + Decorate(2, 3, GetParam().extras, GetParam().openings));
  ExpectWon(run);
}

INSTANTIATE_TEST_SUITE_P(
    Serving, FaceAndFruit,
    ::testing::Values(Decoration{"Plain", "", 0}, Decoration{"Face0Fruit1", topping::Face(0) + topping::Fruit(1), 2},
                      Decoration{"Face1Fruit0Face0Fruit1",
                                 topping::Face(1) + topping::Fruit(0) + topping::Face(0) + topping::Fruit(1), 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct Mismatch {
  const char* name;
  int shape, bottle, cone, ribbon;
  const char* told;  // the lose display's line
  friend void PrintTo(const Mismatch& c, std::ostream* os) { *os << c.name; }  // its name, not its bytes
};

class OneDifference : public ::testing::TestWithParam<Mismatch> {};

TEST_P(OneDifference, LosesTheTreat) {
  const Mismatch& m = GetParam();
  Order order = kOrder;
  order.shape = m.shape;
  topping::Run run(order, topping::Pour(m.bottle) + Decorate(m.cone, m.ribbon, topping::Face(1), 1) +
                              "dump @Canvas/LoseDisplay/Message\n");
  ExpectLost(run);
  EXPECT_EQ(run.Dump("@Canvas/LoseDisplay/Message")["text"], m.told);
}

INSTANTIATE_TEST_SUITE_P(Serving, OneDifference,
                         ::testing::Values(Mismatch{"Cone", 1, 1, 0, 3, "Oops! Not the cone I ordered."},
                                           Mismatch{"Sauce", 1, 2, 2, 3, "Oops! Not the ice I ordered."},
                                           Mismatch{"IceShape", 0, 1, 2, 3, "Oops! Not the ice I ordered."},
                                           Mismatch{"Ribbon", 1, 1, 2, 0, "Oops! Not the ribbon I ordered."}),
                         [](const auto& info) { return std::string(info.param.name); });

// The result's voice (the loss's "vo_spider_boom", a win's celebration) plays to its end on the
// effect bank, with the ads on: neither the countdown break, nor the interstitial it brings, nor
// the next cue stops it or takes the bank's player before it is done.
struct ResultVoice {
  const char* name;
  int cone;
  std::vector<std::string> clips;  // the clips it may be, with their lengths below
  double seconds;
  friend void PrintTo(const ResultVoice& c, std::ostream* os) { *os << c.name; }
};

class TheResultVoice : public ::testing::TestWithParam<ResultVoice> {};

TEST_P(TheResultVoice, PlaysToItsEndThroughTheBreakAndTheAd) {
  const ResultVoice& v = GetParam();
  engine::RunOptions options;
  // The hand-over, its loading screen's interstitial closed; the treat; the break and its ad.
  std::string handOver = topping::HandOver();
  handOver.insert(handOver.rfind("wait"), "wait 3\ntap @AdClose\n");
  options.script = handOver + topping::Pour(1) + Decorate(v.cone, 3) + "wait 5.7\ntap @AdClose\nwait 1\n";
  options.settingsJson = R"({"AdsManager.userConsent": "None", "adNetwork.fill.appOpen": false,
                             "adNetwork.fill.banner": false, "adNetwork.adSeconds": 0.2})";
  testrun::TraceRun run(options, [] { topping::Run::SetOrder(kOrder); });
  ASSERT_EQ(run.result.exitCode, 0);
  std::vector<testrun::Json> bank = run.Events("sound", "name", "EffectBank");
  auto voice = std::find_if(bank.begin(), bank.end(), [&](const testrun::Json& e) {
    return e["act"] == "play" && std::count(v.clips.begin(), v.clips.end(), e["clip"].get<std::string>());
  });
  ASSERT_NE(voice, bank.end());
  const double t = (*voice)["t"].get<double>();
  for (auto e = voice + 1; e != bank.end() && (*e)["t"].get<double>() < t + v.seconds; ++e)
    ADD_FAILURE() << "the voice is cut by " << e->dump();
  for (const auto& scene : run.Events("scene"))
    EXPECT_FALSE(scene["t"].get<double>() > t && scene["t"].get<double>() < t + v.seconds) << scene.dump();
  // The break ran and its interstitial showed and closed after the result.
  auto shows = run.Events("ad", "act", "closed");
  ASSERT_FALSE(shows.empty());
  EXPECT_GT(shows.back()["t"].get<double>(), t + 4);
}

INSTANTIATE_TEST_SUITE_P(Serving, TheResultVoice,
                         ::testing::Values(ResultVoice{"Loss", 0, {"vo_spider_boom"}, 1.1},
                                           ResultVoice{"Win", 2, {"celebration_0", "celebration_1"}, 1.1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The judged ice is the last bottle chosen once it has flown in, poured or not.
TEST(Serving, ABottleChosenAndNeverPouredStillCounts) {
  topping::Run won(kOrder, topping::Pour(0) + topping::ChooseBottle(1) + "dump @C_ToppingManager.T_items[5]\n" +
                               Decorate(2, 3));
  EXPECT_EQ(won.Dump("@C_ToppingManager.T_items[5]")["sprite"], "ice_1_sauce_0");  // the look of the pour
  ExpectWon(won);

  topping::Run lost(kOrder, topping::Pour(1) + topping::ChooseBottle(0) + Decorate(2, 3));
  ExpectLost(lost);
}

TEST(Serving, TheFinishBellShowsOnTheFifthPanelOpening) {
  std::string s = topping::Pour(1) + topping::EndSauce();
  for (int i = 0; i < 4; ++i) s += topping::Open(1 + i % 2);
  s += "dump @C_ToppingManager.T_items[25]\n" + topping::Open(1) + "dump @C_ToppingManager.T_items[25]\n";
  topping::Run run(kOrder, s);
  EXPECT_FALSE(run.Dump("@C_ToppingManager.T_items[25]", 0)["active"]);
  EXPECT_TRUE(run.Dump("@C_ToppingManager.T_items[25]", 1)["active"]);
}

TEST(Serving, TheOpenSettingsPanelStopsServingUntilClosed) {
  std::string ready = topping::Pour(1) + topping::EndSauce() + topping::Cone(2) + topping::Ribbon(3) +
                      topping::Open(1) + topping::Open(2) + topping::Open(3);
  topping::Run run(kOrder, ready +
                               "tap @Canvas/SettingsButton\nframes 2\n"
                               "dump @C_ToppingManager.T_items[32]\n"
                               "tap @C_ToppingManager.T_items[25]\nwait 0.5\n"
                               "dump @C_ToppingManager.T_items[25]\n"
                               "dump @C_ToppingManager.T_items[33]\n"
                               "tap @Canvas/SettingsPanel/Card/Close\nframes 2\n" +
                               topping::Serve());
  double pressed = run.Dump("@C_ToppingManager.T_items[32]", 0)["t"];
  double closed = run.Dump("@C_ToppingManager.T_items[33]", 0)["t"];
  // While the panel is shown the bell press judges nothing and plays nothing.
  for (auto& cue : run.Cues()) EXPECT_FALSE(cue.t > pressed && cue.t < closed) << cue.text;
  EXPECT_FALSE(run.Dump("@C_ToppingManager.T_items[33]", 0)["active"]);
  EXPECT_TRUE(run.Dump("@C_ToppingManager.T_items[25]", 0)["collider"]);  // the bell still answers
  ExpectWon(run);
}

struct Leave {
  const char* name;
  int control;
  const char* destination;
  bool clicks;
  friend void PrintTo(const Leave& c, std::ostream* os) { *os << c.name; }  // its name, not its bytes
};

class ResultControl : public ::testing::TestWithParam<Leave> {};

TEST_P(ResultControl, LeavesThroughTheLoadingScreen) {
  const Leave& leave = GetParam();
  topping::Run run(kOrder, topping::Pour(1) + Decorate(2, 3) + "dump @C_ToppingManager\n" + "tap @C_ToppingManager.T_items[" +
                               std::to_string(leave.control) + "]\nwait 5.5\n");
  std::vector<std::string> scenes = run.Scenes();
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[scenes.size() - 2], "Loading");
  EXPECT_EQ(scenes.back(), leave.destination);
  double pressed = run.Dump("@C_ToppingManager")["t"], left = 0;
  for (auto& e : run.Events("scene", "name", "Loading"))
    if (e["t"].get<double>() > pressed) left = e["t"];
  std::vector<std::string> clicks;
  for (auto& e : run.Events("sound", "name", "buttonPress"))
    if (e["t"].get<double>() > pressed && e["t"].get<double>() <= left) clicks.push_back(e["name"]);
  EXPECT_EQ(clicks.size(), leave.clicks ? 1u : 0u);
}

// Slot 37 is next customer (shown on a win), 38 home, 39 try again.
INSTANTIATE_TEST_SUITE_P(Serving, ResultControl,
                         ::testing::Values(Leave{"NextCustomer", 37, "mouldSelection", true},
                                           Leave{"Home", 38, "mainMenu", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Serving, TryAgainAfterALossStartsANewCustomer) {
  topping::Run run(kOrder, topping::Pour(2) + Decorate(2, 3) + "tap @C_ToppingManager.T_items[39]\nwait 5.5\n");
  EXPECT_TRUE(run.Shown(33));
  EXPECT_EQ(run.Scenes().back(), "mouldSelection");
}

// Each press on the treat drops one piece of the chosen fruit where the finger is, until a panel opens.
TEST(Decorating, FruitFallsWhereTheTreatIsPressedOnlyWhileAFruitIsChosen) {
  topping::Run run(kOrder, topping::Pour(1) + topping::EndSauce() + topping::Open(4) +
                               "tap -0.2,0.3\n"
                               "tap @Canvas/Panels/FruitPanel/Fruit1\nframes 2\n"
                               "dump @C_ToppingManager.T_items[35]\n"
                               "tap -0.3,0.5\ntap 0.4,0.8\ntap 0.1,0.1\nframes 2\n"
                               "dump @C_ToppingManager.T_items[35]\n" +
                               topping::Open(1) + "tap 0.2,0.6\nframes 2\ndump @C_ToppingManager.T_items[22]\n");
  std::vector<std::pair<double, double>> drops;
  for (auto& e : run.Events("particle", "name", "FruitHit")) drops.emplace_back(e["x"], e["y"]);
  ASSERT_EQ(drops.size(), 3u);
  const std::pair<double, double> taps[] = {{-0.3, 0.5}, {0.4, 0.8}, {0.1, 0.1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(drops[i].first, taps[i].first, 1e-3);
    EXPECT_NEAR(drops[i].second, taps[i].second, 1e-3);
  }
  EXPECT_EQ(run.Events("sound", "name", "fruitAudioSource").size(), 3u);
  auto hint = run.Dump("@C_ToppingManager.T_items[35]", 0);
  EXPECT_TRUE(hint["active"]);
  EXPECT_GE(hint["local"][0].get<double>(), -1.07);
  EXPECT_LE(hint["local"][0].get<double>(), 1.267);
  EXPECT_GE(hint["local"][1].get<double>(), 2.971);
  EXPECT_LE(hint["local"][1].get<double>(), 3.538);
  EXPECT_FALSE(run.Dump("@C_ToppingManager.T_items[35]", 1)["active"]);
  EXPECT_TRUE(run.Shown(22));
}

// Holding the order hint enlarges it in the middle of the screen; letting go puts it back.
TEST(Decorating, TheOrderHintIsMagnifiedWhileHeld) {
  topping::Run run(kOrder, "press @HintAnchor/Hint\nframes 4\ndump @HintAnchor/Hint\nrelease\nframes 4\ndump @HintAnchor/Hint\n");
  auto held = run.Dump("@HintAnchor/Hint", 0), rest = run.Dump("@HintAnchor/Hint", 1);
  EXPECT_EQ(held["local"], (shell::Json{-175.0, -285.0, 0.0}));
  EXPECT_NEAR(held["scale"][0].get<double>(), 192, 1e-3);
  EXPECT_FALSE(held["collider"]);
  EXPECT_EQ(rest["local"], (shell::Json{-46.0, -174.0, 0.0}));
  EXPECT_NEAR(rest["scale"][0].get<double>(), 102, 1e-3);
  EXPECT_TRUE(rest["collider"]);
}

// Writes the sauce, the decorating, a win and a loss as pictures for a person to look at.
TEST(Serving, ScreensOfDecoratingAWinAndALoss) {
  namespace fs = std::filesystem;
  TempDir tmp;  // ICESTAND_KEEP_TEST_FILES=1 keeps the pictures
  const fs::path& dir = tmp.path();
  auto shoot = [&](int bottle, const std::string& result) {
    std::string script = topping::ChooseBottle(bottle) + "shot sauce.png\n" +
                         "drag @C_ToppingManager.T_items[0] 0.1,0.4 0.5\nwait 4\nshot pouring.png\nwait 5.3\n" +
                         topping::EndSauce() + topping::Cone(2) + topping::Face(0) + topping::Ribbon(3) +
                         topping::Fruit(0) + "shot decorating.png\n" + topping::Open(1) + "shot ready.png\n" +
                         "tap @C_ToppingManager.T_items[25]\nwait 1.5\nshot " + result + "\n";
    engine::RunOptions options;
    options.screenshotsDir = dir.string();
    options.script = topping::HandOver() + script;
    options.settingsJson = WithoutConsentDialog();
    return testrun::TraceRun(options, [] { topping::Run::SetOrder(kOrder); }).result.exitCode;
  };
  EXPECT_EQ(shoot(3, "loss.png"), 0);
  EXPECT_EQ(shoot(1, "win.png"), 0);
  for (const char* file : {"sauce.png", "pouring.png", "decorating.png", "ready.png", "win.png", "loss.png"})
    EXPECT_TRUE(fs::exists(dir / file)) << file;
}

}  // namespace

// The pour's sound is a loop of the lasting cue registry: leaving the scene mid-pour ends it.
TEST(Serving, LeavingDuringAPourEndsThePourSound) {
  topping::Run run(kOrder, topping::ChooseBottle(0) + "drag @C_ToppingManager.T_items[0] 0.1,0.4 0.5\nwait 2\n"
                    "send @C_ToppingManager Home\nwait 5.3\n");
  ASSERT_EQ(run.Scenes().back(), "mainMenu");
  auto pour = run.Events("sound", "name", "waterPouring");
  ASSERT_FALSE(pour.empty());
  EXPECT_EQ(pour.front()["act"], "play");
  EXPECT_EQ(pour.back()["act"], "stop");
}

// Sauce done ends the sauce station whatever the bottle is doing: no stream, sound or hint is left.
TEST(Serving, SauceDoneTakesTheStreamTheSoundAndTheDragHintWithTheBottle) {
  const std::string dumps = "dump @C_ToppingManager.T_items[13]\ndump @C_ToppingManager.T_items[40]\n";
  topping::Run midPour(kOrder, topping::ChooseBottle(0) + "drag @C_ToppingManager.T_items[0] 0.1,0.4 0.5\nwait 2\n" + topping::EndSauce() +
                          "wait 3\n" + dumps);
  EXPECT_FALSE(midPour.Shown(13));
  EXPECT_FALSE(midPour.Shown(40));
  auto pour = midPour.Events("sound", "name", "waterPouring");
  ASSERT_FALSE(pour.empty());
  EXPECT_EQ(pour.back()["act"], "stop");
  EXPECT_LT(pour.back()["t"].get<double>(), pour.front()["t"].get<double>() + 2.5);  // at sauce done, not the gauge's end

  topping::Run unpoured(kOrder, topping::ChooseBottle(0) + topping::EndSauce() + "wait 3\n" + dumps);
  EXPECT_FALSE(unpoured.Shown(40));
}

// The usual path (sauce, then cone, face, ribbon and a fruit chosen but not yet placed, so its tab
// has no tick) opens four panels: a hint says that one more opening brings the bell, until it does.
TEST(Serving, AHintSaysWhatBringsTheBellOnTheUsualPath) {
  const std::string dump = "dump @Canvas/BellHint\n";
  topping::Run run(kOrder, topping::Pour(1) + topping::EndSauce() + topping::Cone(2) + topping::Face(1) + dump +
                               topping::Ribbon(3) + topping::Open(4) + "tap @Canvas/Panels/FruitPanel/Fruit0\nframes 2\n" +
                               dump + topping::Open(1) + "frames 2\n" + dump + "dump @C_ToppingManager.T_items[25]\n");
  EXPECT_FALSE(run.Dump("@Canvas/BellHint", 0)["active"]);
  EXPECT_TRUE(run.Dump("@Canvas/BellHint", 1)["active"]);
  EXPECT_FALSE(run.Dump("@Canvas/BellHint", 2)["active"]);
  EXPECT_TRUE(run.Dump("@C_ToppingManager.T_items[25]")["active"]);
}

// The hand over the bottles points at the sauce of the order's ice, which is what is judged; on a
// cone shape other than the order's, still at the order's sauce.
TEST(Serving, TheBottleHintPointsAtTheOrdersSauce) {
  struct Case { int ice, shape; } cases[] = {{1, 1}, {3, 3}, {2, 0}};
  for (auto [ice, shape] : cases) {
    const std::string sauce = std::to_string(ice);
    topping::Run run({0, ice, 0, shape}, "dump @Canvas/Panels/SaucePanel/BottleHint\ndump @C_ToppingManager.bottleButtons[0]\n"
                                         "dump @C_ToppingManager.bottleButtons[" + sauce + "]\n");
    double hint = run.LastDump("@Canvas/Panels/SaucePanel/BottleHint")["local"][0].get<double>();
    double first = run.LastDump("@C_ToppingManager.bottleButtons[0]")["local"][0].get<double>();
    double wanted = run.LastDump("@C_ToppingManager.bottleButtons[" + sauce + "]")["local"][0].get<double>();
    EXPECT_NEAR(hint - wanted, -315 - first, 0.5) << "ice " << ice << ", shape " << shape;
  }
}

// The sauce station shows one hint at a time: the hand at the bottles until the first is chosen,
// the drag hint while it waits to pour, then only the arrow at the done control, pour after pour.
// The chosen-bottle picture is an empty bottle until a sauce has been picked.
TEST(Serving, TheSauceStationShowsOneHintAtATime) {
  const std::string hand = "@Canvas/Panels/SaucePanel/BottleHint/Hand";
  const std::string dumps = "dump " + hand + "\ndump @C_ToppingManager.T_items[15]\ndump @C_ToppingManager.T_items[40]\n"
                            "dump @C_ToppingManager.T_items[41]\ndump @C_ToppingManager.T_items[11]\n";
  topping::Run run(kOrder, dumps + topping::ChooseBottle(1) + dumps + "drag @C_ToppingManager.T_items[0] 0.1,0.4 0.5\nwait 9.3\n" +
                               dumps + topping::Pour(2) + dumps);
  struct Seen {
    bool hand, arrow, drag;
    const char* bottle;
  };
  const Seen expected[] = {{true, false, false, "bottle_none"},  // at the start
                           {false, false, true, "bottle_1"},     // the bottle has arrived
                           {false, true, false, "bottle_1"},     // after the first pour
                           {false, true, false, "bottle_2"}};    // after the second
  for (size_t n = 0; n < std::size(expected); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(run.Dump(hand, n)["active"], expected[n].hand);
    EXPECT_EQ(run.Dump("@C_ToppingManager.T_items[15]", n)["active"], expected[n].arrow);
    EXPECT_EQ(run.Dump("@C_ToppingManager.T_items[40]", n)["active"], expected[n].drag);
    EXPECT_EQ(run.Dump("@C_ToppingManager.T_items[11]", n)["sprite"], expected[n].bottle);
  }
  // The bottle hint's slot is still shown after each pour, as the station's steps have it.
  EXPECT_TRUE(run.Dump("@C_ToppingManager.T_items[41]", 2)["active"]);
  EXPECT_TRUE(run.Dump("@C_ToppingManager.T_items[41]", 3)["active"]);
}
