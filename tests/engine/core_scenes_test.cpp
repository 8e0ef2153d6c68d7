/*
 * Checks how scene loads are requested, held back and carried out. The fixture registers two
 * scenes and a builder that counts its runs and makes one "<name>-root" object, so a test can tell
 * which scene was built and how often. LoadSceneNow acts inside the call, while LoadScene only
 * records a request that a later Step carries out.
 */
#include "engine/core/Component.h"
#include "support/EngineTest.h"

using namespace engine;

class Scenes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    World::Get().SetBuildList({{"first", ""}, {"second", ""}});
    World::Get().SetSceneBuilder([this](const SceneEntry& e) {
      ++builds;
      CreateObject(e.name + "-root");
      return true;
    });
  }
  int builds = 0;
};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  ASSERT_TRUE(World::Get().LoadSceneNow("first"));
  Object* keeper = CreateObject("keeper");
  DontDestroyOnLoad(keeper);
  Ref<Object> firstRoot(FindObject("first-root"));
  World::Get().LoadScene("second");
  EXPECT_TRUE(firstRoot);  // not yet
  EXPECT_EQ(World::Get().activeSceneName(), "first");
  Step();
  EXPECT_FALSE(firstRoot);
  EXPECT_NE(FindObject("second-root"), nullptr);
  EXPECT_EQ(FindObject("keeper"), keeper);
  EXPECT_EQ(World::Get().activeSceneName(), "second");
  // Counts the build list, not the scenes loaded so far.
  EXPECT_EQ(World::Get().sceneCount(), 2);
}

TEST_F(Scenes, LaterRequestInAFrameWinsAndUnknownScenesLogAnError) {
  World::Get().LoadSceneNow("first");
  World::Get().LoadScene("second");
  // Index 0 is "first", which replaces the pending "second". The two bad requests after it log
  // errors but leave this one standing.
  World::Get().LoadScene(0);
  World::Get().LoadScene("nowhere");
  World::Get().LoadScene(7);
  Step();
  EXPECT_EQ(World::Get().activeSceneName(), "first");
  // One build for LoadSceneNow and one for the winning request; "second" was never built.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"Scene 'nowhere' is not in the build",
                                                    "Scene index 7 is not in the build"}));
}

// A platform still readying the art holds the load; the scene plays on until the gate opens.
TEST_F(Scenes, AClosedLoadGateHoldsTheRequestedLoadUntilItOpens) {
  World::Get().LoadSceneNow("first");
  bool ready = false;
  World::Get().loadGate = [&] { return ready; };
  World::Get().LoadScene("second");
  Step();
  Step();
  EXPECT_EQ(World::Get().activeSceneName(), "first");
  ready = true;
  Step();
  EXPECT_EQ(World::Get().activeSceneName(), "second");
  EXPECT_EQ(builds, 2);
  // The gate refers to the local ready flag, so it must be gone before this function returns.
  World::Get().loadGate = nullptr;
}
