/*
 * Checks the road from the splash through the menu and the loading screen to the next scene, with
 * its timing and the midpoint step that depends on notFirstLoading. The first three tests play
 * scripts and read scene times from the trace; the last one loads scenes and steps frames itself
 * to catch the moment each thing happens. LoadingManager's static fields hold the state that the
 * tests set beforehand and read afterwards.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/core/SceneFile.h"
#include "engine/services/App.h"
#include "game/app/LoadingManager.h"
#include "tests/support/GameTest.h"
#include "app/ShellRun.h"

using icestand::LoadingManager;

TEST(SceneFlow, SplashShowsForThreeSecondsThenTheMenuWithoutLoadingScreen) {
  shell::Run run("wait 4\n");
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"splash", "mainMenu"}));
  EXPECT_NEAR(run.SceneTime("mainMenu"), 3.0, 0.05);
  EXPECT_EQ(LoadingManager::adHookCalls, 0);
  EXPECT_FALSE(LoadingManager::notFirstLoading);
  EXPECT_FALSE(engine::Input::multiTouch());
  EXPECT_FALSE(engine::App::screenSleepAllowed());
}

TEST(SceneFlow, FirstPlayFillsTheBarInTwoHalvesWithoutAdThenOpensMouldSelection) {
  shell::Run run(std::string(shell::kMenuReady) +
                 "tap @A_mainMenu.buttons[0]\n"
                 "wait 2.45\n"
                 "dump @LoadingManager.slider\n"
                 "wait 0.1\n"
                 "dump @LoadingManager.slider\n"
                 "wait 2.6\n");
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"splash", "mainMenu", "Loading", "mouldSelection"}));
  double loading = run.SceneTime("Loading");
  EXPECT_NEAR(run.SceneTime("mouldSelection") - loading, 5.0, 0.05);
  // The bar follows elapsed time over five seconds: 2.45 / 5 = 0.49 just before the midpoint and,
  // 0.1 s later, 2.55 / 5 = 0.51.
  EXPECT_NEAR(run.Dump("@LoadingManager.slider", 0)["fill"].get<double>(), 0.49, 0.01);
  EXPECT_NEAR(run.Dump("@LoadingManager.slider", 1)["fill"].get<double>(), 0.51, 0.01);
  EXPECT_EQ(LoadingManager::adHookCalls, 0);
  EXPECT_TRUE(LoadingManager::notFirstLoading);
  EXPECT_EQ(LoadingManager::sceneName, "mouldSelection");
}

TEST(SceneFlow, LaterLoadingCallsTheAdHookOnceAndStillLoadsAtFiveSeconds) {
  shell::Run run(std::string(shell::kMenuReady) + "tap @A_mainMenu.buttons[0]\nwait 6\n", "", /*loadedBefore=*/true);
  EXPECT_NEAR(run.SceneTime("mouldSelection") - run.SceneTime("Loading"), 5.0, 0.05);
  EXPECT_EQ(LoadingManager::adHookCalls, 1);
}

// The loading screen on its own, frame by frame: when the midpoint step runs and what it does.
class LoadingScreen : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoadingScreen, MidpointStepRunsAtTwoAndAHalfSecondsAndTheDestinationAtFive) {
  bool loadedBefore = GetParam();
  ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
  ASSERT_TRUE(engine::World::Get().LoadSceneNow("splash"));  // the cue registry
  LoadingManager::notFirstLoading = loadedBefore;  // the destination stays "mainMenu": no requester ran
  ASSERT_TRUE(engine::World::Get().LoadSceneNow("Loading"));
  // -1 means not seen yet. A step that never happens leaves it there, and the checks after the
  // loop then fail.
  float start = engine::Time::time(), midpoint = -1, loaded = -1;
  while (engine::Time::time() - start < 5.5f) {
    Step();
    // The sign to watch differs: a first loading turns notFirstLoading true, but in a later one it
    // is true from the start, so the ad hook's count is watched instead.
    bool midpointRan = loadedBefore ? LoadingManager::adHookCalls > 0 : LoadingManager::notFirstLoading;
    if (midpointRan && midpoint < 0) midpoint = engine::Time::time() - start;
    if (engine::World::Get().activeSceneName() == "mainMenu" && loaded < 0) loaded = engine::Time::time() - start;
  }
  EXPECT_NEAR(midpoint, 2.5f, 0.05f);
  EXPECT_NEAR(loaded, 5.0f, 0.05f);
  EXPECT_TRUE(LoadingManager::notFirstLoading);
  EXPECT_EQ(LoadingManager::adHookCalls, loadedBefore ? 1 : 0);
}

// Bool() yields false and true, which become the FirstLoading and LaterLoading cases.
INSTANTIATE_TEST_SUITE_P(FirstAndLater, LoadingScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LaterLoading" : "FirstLoading"; });
