// The autoplay bot end to end: whole orders by touch, as aimed, with the right road between them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "autoplay/AutoplayRun.h"
#include "engine/core/SceneFile.h"
#include "engine/render/Screenshot.h"
#include "engine/services/ImageCodec.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using autoplay::Options;
using autoplay::OrderReport;
using autoplay::Outcome;

struct Case {
  const char* name;
  Outcome outcome;
  int machine;
  uint64_t seed;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Orders : public ::testing::TestWithParam<Case> {};

// In this catalogue order ice k is cone shape k under sauce k, and the topping scene's cone and
// ribbon lists run in the order's own order: a match is the same index.
int Differences(const OrderReport& r) {
  const auto& c = r.choices;
  return (c.cone != r.cone) + (c.ribbon != r.ribbon) + (c.shape != r.ice || c.sauce != r.ice);
}

TEST_P(Orders, PlayTwoOrdersAsAimedAndReplayBetweenThem) {
  const Case& k = GetParam();
  Options options;
  options.orders = 2;
  options.outcome = k.outcome;
  options.machine = k.machine;
  options.seed = k.seed;
  autoplay::Run run(options);
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  ASSERT_EQ(run.orders.size(), 2u);
  bool win = k.outcome == Outcome::Win;
  for (const OrderReport& r : run.orders) {
    SCOPED_TRACE(r.Line());
    EXPECT_EQ(r.won, win);
    EXPECT_EQ(r.choices.machine, k.machine);
    EXPECT_EQ(Differences(r), win ? 0 : 1);
    EXPECT_GE(r.choices.mould, 0);
    EXPECT_TRUE(r.choices.timeTaps >= 1 && r.choices.timeTaps <= 5);
    EXPECT_GE(r.choices.face, 0);
    EXPECT_GE(r.choices.fruit, 0);
    EXPECT_GT(r.seconds, 60);
    EXPECT_LT(r.seconds, 200);
  }
  EXPECT_EQ(run.orders[0].number, 1);
  EXPECT_EQ(run.orders[1].number, 2);
  // The game itself judged: one jingle or sting per order.
  EXPECT_EQ(run.Sounds(win ? "won" : "lose"), 2);
  EXPECT_EQ(run.Sounds(win ? "lose" : "won"), 0);
  const std::vector<std::string> road = {"splash",  "mainMenu",       "Loading", "mouldSelection", "Loading",
                                         "toppingScene", "Loading", "mouldSelection", "Loading", "toppingScene"};
  EXPECT_EQ(run.Scenes(), road);
}

INSTANTIATE_TEST_SUITE_P(Autoplay, Orders,
                         ::testing::Values(Case{"WinMachine0", Outcome::Win, 0, 1}, Case{"LoseMachine0", Outcome::Lose, 0, 2},
                                           Case{"WinMachine1", Outcome::Win, 1, 3}, Case{"LoseMachine1", Outcome::Lose, 1, 4},
                                           Case{"WinMachine2", Outcome::Win, 2, 5}, Case{"LoseMachine2", Outcome::Lose, 2, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Autoplay, RandomOrdersGoHomeEveryNthOrderAndStartAgainFromTheMenu) {
  Options options;
  options.orders = 3;
  options.outcome = Outcome::Random;
  options.seed = 11;
  options.homeEvery = 2;
  autoplay::Run run(options);
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(run.errors, std::vector<std::string>{});
  ASSERT_EQ(run.orders.size(), 3u);
  for (const OrderReport& r : run.orders) EXPECT_EQ(r.won, r.aimedWin) << r.Line();
  const std::vector<std::string> road = {"splash",       "mainMenu", "Loading", "mouldSelection", "Loading",
                                         "toppingScene", "Loading",  "mouldSelection", "Loading", "toppingScene",
                                         "Loading",      "mainMenu", "Loading", "mouldSelection", "Loading",
                                         "toppingScene"};
  EXPECT_EQ(run.Scenes(), road);
}

TEST(Autoplay, TheOrderLineNamesOrderChoicesResultAndTime) {
  OrderReport r;
  r.number = 3;
  r.cone = 2, r.ice = 1, r.ribbon = 3;
  r.choices = {0, 1, 4, 1, 1, 2, 0, 3, 2};
  r.won = true;
  r.seconds = 118.44;
  EXPECT_EQ(r.Line(),
            "order 3: cone 2, ice 1, ribbon 3 | mould 0, machine 1, time taps 4, shape 1, sauce 1, cone 2, face 0, "
            "ribbon 3, fruit 2 | win | 118.4 s");
}

// A scene where the jug no longer meets the mould: the bot keeps carrying the jug as a person
// would, then gives up naming the station and what it waited for.
TEST(Autoplay, GivesUpNamingTheStationWhereNothingMovesOn) {
  TempDir tmp;
  fs::path scenes = tmp.path() / "scenes";
  fs::copy(engine::DefaultSceneDir(), scenes, fs::copy_options::recursive);
  fs::path gameplay = scenes / "mouldSelection.json";
  std::stringstream text;
  text << std::ifstream(gameplay).rdbuf();
  std::string scene = text.str();
  size_t at = scene.find("\"tag\": \"Jug\"");
  ASSERT_NE(at, std::string::npos);
  scene.replace(at, 12, "\"tag\": \"Cup\"");
  std::ofstream(gameplay) << scene;

  Options options;
  options.stuckSeconds = 20;
  engine::RunOptions run;
  run.sceneDir = scenes.string();
  autoplay::Run stuck(options, run);
  EXPECT_TRUE(stuck.orders.empty());
  const std::string why = "stuck at the pouring station, waiting for the jug carried for layer 1, for 20 s";
  EXPECT_EQ(stuck.failure, why);
  EXPECT_EQ(stuck.errors, std::vector<std::string>{"autoplay: " + why});
}

TEST(Autoplay, ShootsEveryStationAndBothResultsOnce) {
  TempDir tmp;
  const fs::path& dir = tmp.path();
  Options options;
  options.orders = 2;
  options.outcome = Outcome::Random;
  options.seed = 6;  // a loss, then a win, and a rewarded ad for a locked choice
  options.screenshotsDir = dir.string();
  int shots = 0;
  options.shoot = [&](const std::string& path) {
    ++shots;
    return engine::SaveScreenshot(path, 54, 96);
  };
  autoplay::Run run(options);
  ASSERT_EQ(run.orders.size(), 2u);
  ASSERT_NE(run.orders[0].won, run.orders[1].won);
  std::vector<std::string> files;
  for (auto& f : fs::directory_iterator(dir)) files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  const std::vector<std::string> expected = {
      "01-consent.png",      "02-menu.png",          "03-loading.png",     "04-shop.png",
      "05-mould-choice.png", "06-pouring.png",       "07-freezer.png",     "08-countdown.png",
      "09-test-ad.png",      "10-unmoulding.png",    "11-machine-choice.png", "12-machine.png",
      "13-bowl-to-cone.png", "14-cone-choice.png",   "15-piping.png",      "16-reshaping.png",
      "17-sauce.png",        "18-decorating.png",    "19-win.png",         "20-lose.png",
      "21-rewarded-ad.png"};
  EXPECT_EQ(files, expected);
  EXPECT_EQ(shots, 21);
}

std::string Poster(int w, int h) {
  engine::Pixels p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  return engine::ImageCodec::EncodePng(p);
}

// House ads in place of the ad network, as in the cross-promotion demo: every interstitial the
// game asks for is a house ad the bot closes with its close control, and the house banner then
// covers the bottom of the screen (most of the sauce and decoration rows) without being pressed.
TEST(Autoplay, PlaysPastHouseAdsAndAroundTheHouseBanner) {
  TempDir dir;
  ::setenv("ICESTAND_DATA_DIR", dir.str().c_str(), 1);
  LocalHttpServer server;
  nlohmann::json data = {
      {"interstitialGamesList",
       {{"interstitialDataList", {{{"storeID", "com.maker.berries"}, {"portraitImagePath", server.url("/tall.png")}}}}}},
      {"bannerGamesList",
       {{"bannerDataList", {{{"storeID", "com.maker.berries"}, {"portraitImagePath", server.url("/wide.png")}}}}}}};
  server.Route("/data.json", 200, data.dump());
  server.Route("/tall.png", 200, Poster(54, 96));
  server.Route("/wide.png", 200, Poster(108, 17));
  Options options;
  options.orders = 2;
  options.outcome = Outcome::Random;
  options.seed = 3;
  engine::RunOptions run;
  run.settingsJson = nlohmann::json{{"CrossPromotion.plistLink", server.url("/data.json")},
                                    {"CrossPromotion.accountName", "bot"},
                                    {"AdsManager.accountName", "GooglePlay"},
                                    {"AdsManager.userConsent", "None"},
                                    {"AdsManager.provider", "CrossPromotion"}}
                         .dump();
  autoplay::Run house(options, run);
  ::unsetenv("ICESTAND_DATA_DIR");
  ASSERT_EQ(house.failure, "");
  EXPECT_EQ(house.errors, std::vector<std::string>{});
  ASSERT_EQ(house.orders.size(), 2u);
  for (const OrderReport& r : house.orders) EXPECT_EQ(r.won, r.aimedWin) << r.Line();
  std::vector<std::string> lines = house.Logs("info");
  EXPECT_GE(std::count(lines.begin(), lines.end(), "CrossPromotion: Closing interstitial AD CP"), 2);
  EXPECT_GE(std::count(lines.begin(), lines.end(), "Banner"), 2);
  EXPECT_TRUE(house.Events("url").empty());  // the banner was never pressed: no store page opened
}

#ifdef ICESTAND_BINARY
// The command line prints one line per order on stdout and rejects a bad choice of outcome.
TEST(Autoplay, CommandLinePrintsOneLinePerOrder) {
  std::string bin = std::string(ICESTAND_BINARY) + " --headless --autoplay";
  FILE* out = popen((bin + " --orders 2 --outcome lose --machine 1 --seed 9 2>/dev/null").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  int status = pclose(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::regex line(R"(order [12]: cone \d, ice \d, ribbon \d \| mould \d, machine 1, time taps \d, shape \d, sauce \d, )"
                  R"(cone \d, face \d, ribbon \d, fruit \d \| lose \| \d+\.\d s\n)");
  std::sregex_iterator it(text.begin(), text.end(), line), end;
  EXPECT_EQ(std::distance(it, end), 2) << text;

  int bad = std::system((bin + " --outcome maybe >/dev/null 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(bad));
  EXPECT_EQ(WEXITSTATUS(bad), 2);
}
#endif

}  // namespace
