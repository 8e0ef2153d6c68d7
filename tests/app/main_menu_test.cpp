/*
 * Plays the main menu headless from text scripts and checks the trace: where the intro's pieces
 * land, which cues fire in which order, and what taps and the back key lead to. Building a
 * shell::Run plays its whole script, so the expectations read results after the run has ended.
 * Dump's second argument picks among several dumps of one target, counted from 0 in script order.
 * Scripts that start with kMenuReady act once the intro is over; the others dump or act while it
 * still runs.
 */
#include <gtest/gtest.h>

#include "app/ShellRun.h"

namespace {

struct Landing {
  const char* target;
  const char* frame;  // "pos" (world move) or "local"
  float x, y;
};

// Where every piece of the intro ends up.
const Landing kLandings[] = {
    {"@A_mainMenu.machine[0]", "pos", -1.92f, -1.42f},   {"@A_mainMenu.machine[3]", "local", 0.509f, -1.405f},
    {"@A_mainMenu.cones[2]", "pos", 2.16f, -2.62f},      {"@A_mainMenu.cones[1]", "pos", 2.89f, 0.1f},
    {"@A_mainMenu.cones[0]", "pos", 0.95f, 0.13f},       {"@A_mainMenu.cones[3]", "pos", 2.18f, 2.93f},
    {"@A_mainMenu.title[0]", "pos", -0.03f, 4.89f},      {"@A_mainMenu.title[1]", "local", -2.88f, 0.77f},
    {"@A_mainMenu.title[2]", "local", -2.1f, 0.63f},     {"@A_mainMenu.title[3]", "local", -1.31f, 0.65f},
    {"@A_mainMenu.title[4]", "local", -0.43f, 0.63f},    {"@A_mainMenu.title[5]", "local", 0.57f, 0.79f},
    {"@A_mainMenu.title[6]", "local", 1.38f, 0.65f},     {"@A_mainMenu.title[7]", "local", 2.15f, 0.63f},
    {"@A_mainMenu.title[8]", "local", 2.93f, 0.68f},     {"@A_mainMenu.title[9]", "local", -1.37f, -0.28f},
    {"@A_mainMenu.title[10]", "local", 1.17f, -0.41f},   {"@A_mainMenu.buttons[0]", "pos", 0.09f, -2.69f},
    {"@A_mainMenu.buttons[4]", "pos", 2.52f, -4.73f},    {"@A_mainMenu.buttons[2]", "pos", 0.08999991f, -4.73f},
    {"@A_mainMenu.buttons[3]", "pos", -2.48f, -4.73f},   {"@A_mainMenu.buttons[1]", "pos", 2.8f, 4.16f},
};
// Only y is compared for these, read from "local"; the 0 in the x column is a filler that no check
// reads.
const Landing kHeights[] = {
    {"@A_mainMenu.cone1[0]", "local", 0, 0.99f}, {"@A_mainMenu.cone1[1]", "local", 0, 0.38f},
    {"@A_mainMenu.cone1[2]", "local", 0, 0.97f}, {"@A_mainMenu.cone2[0]", "local", 0, 0.35f},
    {"@A_mainMenu.cone2[1]", "local", 0, 0.19f}, {"@A_mainMenu.cone2[2]", "local", 0, 1.67f},
    {"@A_mainMenu.cone2[3]", "local", 0, 0.95f},
};

// Dumps each tabled target once, so using it twice in a script gives every target a dump 0 and a
// dump 1.
std::string DumpAll() {
  std::string script;
  for (auto& l : kLandings) script += std::string("dump ") + l.target + "\n";
  for (auto& l : kHeights) script += std::string("dump ") + l.target + "\n";
  return script;
}

}  // namespace

TEST(MainMenu, IntroChainRunsInOrderAndLandsEveryPieceWhereTabled) {
  // Halfway through, the last pieces have not moved yet; at the end everything has landed.
  shell::Run run("wait 7\n" + DumpAll() + std::string("wait 5.5\n") + DumpAll());
  for (auto& l : kLandings) {
    SCOPED_TRACE(l.target);
    // Dump 1 is the late one, taken at 7 + 5.5 = 12.5 s, the same moment kMenuReady waits for.
    auto end = run.Dump(l.target, 1)[l.frame];
    EXPECT_NEAR(end[0].get<double>(), l.x, 1e-4);
    EXPECT_NEAR(end[1].get<double>(), l.y, 1e-4);
  }
  for (auto& l : kHeights) {
    SCOPED_TRACE(l.target);
    EXPECT_NEAR(run.Dump(l.target, 1)["local"][1].get<double>(), l.y, 1e-4);
  }
  // At 7 s buttons[1] must still be away from its final x of 2.8 while machine[0] already rests at
  // y -1.42, which shows that the pieces move in turn.
  EXPECT_NE(run.Dump("@A_mainMenu.buttons[1]", 0)["pos"][0].get<double>(), 2.8);
  EXPECT_NEAR(run.Dump("@A_mainMenu.machine[0]", 0)["pos"][1].get<double>(), -1.42, 1e-4);
  // Step 1's burst plays where the machine lands; step 19 sounds "panelComplete2" once.
  auto burst = run.Events("particle", "name", "MachineBurst");
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_NEAR(burst[0]["x"].get<double>(), -1.92, 1e-4);
  EXPECT_EQ(run.Events("sound", "name", "panelComplete2").size(), 1u);
}

TEST(MainMenu, StartsTheMusicAndTheHomeEffectAndPlayStopsIt) {
  shell::Run run(std::string(shell::kMenuReady) + "tap @A_mainMenu.buttons[0]\nframes 2\n");
  double menu = run.SceneTime("mainMenu");
  // Starting 0.01 s before the scene's time keeps the cues that fire in the same instant as the
  // load.
  auto first = run.CuesAfter(menu - 0.01);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0], "sound play bg");
  EXPECT_EQ(first[1], "particle play Home");
  // The window opens at 12.4 s and the tap comes at 12.5 s, so the intro's cues are left out and
  // the tap's own remain.
  EXPECT_EQ(run.CuesAfter(shell::kAfterIntro),
            (std::vector<std::string>{"particle play playButton", "sound play playButton", "particle stop Home"}));
  // The run ends two frames after the tap, before mouldSelection can load; the static already
  // holds the destination.
  EXPECT_EQ(icestand::LoadingManager::sceneName, "mouldSelection");
}

TEST(MainMenu, PlayDuringTheIntroStillStartsAGame) {
  // The Play control has landed (step 19) while the rest of the chain is still running.
  shell::Run run("wait 9.5\ndump @A_mainMenu.buttons[1]\ntap @A_mainMenu.buttons[0]\nwait 1\n");
  EXPECT_NE(run.Dump("@A_mainMenu.buttons[1]")["pos"][0].get<double>(), 2.8);
  // One second after the tap is well within the loading screen's five, so Loading is still the
  // newest scene.
  EXPECT_EQ(run.Scenes().back(), "Loading");
  EXPECT_TRUE(run.Events("log", "level", "error").empty());
}

TEST(MainMenu, BackKeyThriceShowsTheExitPanelUntilItIsClosed) {
  // The panel is dumped before the presses, after three of them and after No, giving dumps 0, 1
  // and 2. Back is then pressed just once more before Yes is tapped.
  shell::Run run("wait 4\n"
                 "dump @A_mainMenu.panels[1]\n"
                 "key back\nframes 1\nkey back\nframes 1\nkey back\nframes 1\n"
                 "wait 1\n"
                 "dump @A_mainMenu.panels[1]\n"
                 "tap @Canvas/ExitPanel/Card/No\nframes 1\n"
                 "dump @A_mainMenu.panels[1]\n"
                 "key back\nframes 1\n"
                 "tap @Canvas/ExitPanel/Card/Yes\nframes 1\n");
  EXPECT_FALSE(run.Dump("@A_mainMenu.panels[1]", 0)["active"].get<bool>());
  EXPECT_TRUE(run.Dump("@A_mainMenu.panels[1]", 1)["active"].get<bool>());
  EXPECT_FALSE(run.Dump("@A_mainMenu.panels[1]", 2)["active"].get<bool>());
  EXPECT_EQ(run.Events("quit").size(), 1u);
}

TEST(MainMenu, OutboundLinksUseTheBuildSettingsAndPlayTheirCuesInOrder) {
  shell::Run run(std::string(shell::kMenuReady) +
                     "tap @A_mainMenu.buttons[3]\nframes 1\n"
                     "tap @A_mainMenu.buttons[2]\nframes 1\n"
                     "tap @A_mainMenu.buttons[4]\nframes 1\n",
                 shell::kLinkSettings);
  // The taps follow the order of kLinkUrls: privacy, more games, rate us. The last address is
  // rateUsUrl with appIdentifier appended, so it needs both settings to match.
  EXPECT_EQ(run.Urls(), shell::kLinkUrls);
  // Policy plays its sound first; the others start the effect first.
  EXPECT_EQ(run.CuesAfter(shell::kAfterIntro),
            (std::vector<std::string>{"sound play buttonPress", "particle play playButton",
                                      "particle play playButton", "sound play buttonPress",
                                      "particle play playButton", "sound play buttonPress"}));
}

// The three controls at the bottom each carry a caption, and a press on the caption is a press on
// its control.
TEST(MainMenu, EachBottomControlIsCaptionedAndItsCaptionOpensItsPage) {
  shell::Run run(std::string(shell::kMenuReady) +
                     "dump @World/Privacy/Label\ndump @World/MoreGames/Label\ndump @World/RateUs/Label\n"
                     "tap @World/Privacy/Label\nframes 1\n"
                     "tap @World/MoreGames/Label\nframes 1\n"
                     "tap @World/RateUs/Label\nframes 1\n",
                 shell::kLinkSettings);
  EXPECT_EQ(run.Dump("@World/Privacy/Label")["sprite"], "label_privacy");
  EXPECT_EQ(run.Dump("@World/MoreGames/Label")["sprite"], "label_more_games");
  EXPECT_EQ(run.Dump("@World/RateUs/Label")["sprite"], "label_rate_us");
  // The captions are tapped in the order of kLinkUrls too, so one that missed its control or
  // opened another's page would break this match.
  EXPECT_EQ(run.Urls(), shell::kLinkUrls);
}
