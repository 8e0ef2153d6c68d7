// Scene start, the order draw, the input gate, Home and Setting of the gameplay controller.
#include <algorithm>
#include <set>

#include "engine/services/Random.h"
#include "game/app/LoadingManager.h"
#include "game/app/SettingsGate.h"
#include "stations/GameplayFixture.h"

using icestand::B_GamePlay;

// Drives the gameplay controller directly in a world built by the fixture, calling its operations
// by name and advancing time in small steps, with no pointer input. A test marks the cue log,
// acts, then compares the cues since that mark, where a leading + is a cue started and a leading -
// one stopped. The drawn order and the instance handle are statics on the controller, so tests set
// or rebuild them before relying on them. Order matters throughout: a step must run before the
// controller's startup effects can be seen.
class GameplayCore : public GameplayWorld {};

TEST_F(GameplayCore, CustomerWalksInThenTheOrderIsDrawnAndTheHintArrives) {
  G(21)->SetActive(false);
  // Out-of-range values and a hidden G_items[21] are planted first, so what is seen later can only
  // come from the controller's own run.
  B_GamePlay::ActiveconeInd = B_GamePlay::ActiveIceShapeInd = B_GamePlay::activeRibbonInd = -1;
  Step();
  EXPECT_EQ(Cues(), (std::vector<std::string>{"+RibbonUpdate", "+panelComplete"}));
  EXPECT_EQ(B_GamePlay::_instance.get(), game);
  Object* customer = nullptr;
  // The loop keeps the last active character; the count below proves it is the only one.
  for (auto& c : game->shopCharacters)
    if (c->activeSelf()) customer = c.get();
  ASSERT_NE(customer, nullptr);
  int shown = 0;
  for (auto& c : game->shopCharacters) shown += c->activeSelf();
  EXPECT_EQ(shown, 1);

  // The walk lasts 1 s, so the checks sit on both sides of it: 0.9 s is too early, 1.1 s is past
  // arrival. The hint's own 1 s move is bracketed the same way, at about 1.9 s and 2.1 s.
  Seconds(0.9f);
  EXPECT_EQ(B_GamePlay::ActiveconeInd, -1) << "the order is drawn only on arrival";
  EXPECT_FALSE(G(19)->activeSelf());
  Seconds(0.2f);
  ExpectAt(customer->position(), -0.75f, -0.4f);
  EXPECT_GE(B_GamePlay::ActiveconeInd, 0);
  EXPECT_TRUE(G(19)->activeSelf());
  Seconds(0.8f);
  EXPECT_FALSE(G(21)->activeSelf());
  Seconds(0.2f);
  ExpectAt(G(19)->position(), 1.42f, 3.1f);
  EXPECT_TRUE(G(21)->activeSelf());
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// Each draw stays inside its own list, reaches its last entry, and the hint shows what was drawn.
TEST_F(GameplayCore, OrderDrawRangesFollowTheirOwnLists) {
  // The sizes differ so that a draw using another list's length is caught. With 2, 3 and 4, a cone
  // drawn from the ribbon count could give 3, out of range, while a ribbon drawn from the cone
  // count would never reach 2 or 3.
  struct Case { int cones, shapes, ribbons; };
  for (Case c : {Case{1, 1, 1}, Case{2, 3, 4}, Case{4, 1, 2}}) {
    std::set<int> seen[3];
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      // Each seed needs a fresh scene, since the order is drawn once on arrival. The lists are
      // resized and the seed set before the 1.1 s run, so both are in place when the draw happens.
      TearDown();
      SetUp();
      game->hints.coneBg.resize(c.cones);
      game->hints.iceStyle.resize(c.shapes);
      game->hints.iceRibbon.resize(c.ribbons);
      engine::Random::Seed(seed);
      Seconds(1.1f);
      int cone = B_GamePlay::ActiveconeInd, shape = B_GamePlay::ActiveIceShapeInd, ribbon = B_GamePlay::activeRibbonInd;
      ASSERT_TRUE(cone >= 0 && cone < c.cones && shape >= 0 && shape < c.shapes && ribbon >= 0 && ribbon < c.ribbons);
      EXPECT_EQ(game->hints.cone->sprite, game->hints.coneBg[cone]);
      EXPECT_EQ(game->hints.iceShape->sprite, game->hints.iceStyle[shape]);
      EXPECT_EQ(game->hints.ribbon->sprite, game->hints.iceRibbon[ribbon]);
      seen[0].insert(cone);
      seen[1].insert(shape);
      seen[2].insert(ribbon);
    }
    // Every index is already known to be in range, so a set as large as the list means each entry,
    // the last included, came up within 40 seeds.
    EXPECT_EQ(seen[0].size(), static_cast<size_t>(c.cones));
    EXPECT_EQ(seen[1].size(), static_cast<size_t>(c.shapes));
    EXPECT_EQ(seen[2].size(), static_cast<size_t>(c.ribbons));
  }
}

// While the settings panel is shown, every gated operation does nothing at all (no cue, no
// tween, no error); TimeSetting still hides G_items[69] first.
TEST_F(GameplayCore, GatedOperationsDoNothingWhileSettingsAreOpen) {
  ToPouring();
  OpenSettings(true);
  Step();
  const char* gated[] = {"PouringTask", "OffPouringScene", "OnFreezerDoor", "FreezerScene", "TimeSetting",
                         "TempSetting", "OnfreezerButton", "OnFreezerDoor2", "ItemOutFromFreezer",
                         "OffFreezerScene", "TrayHitScene", "IceParentChanger", "Machine3Start", "MachineOf",
                         "BowlEmpty", "ConeFill", "conefillInd", "ConeFillOff", "ReshapeComplete", "ToppingScene"};
  for (const char* op : gated) {
    SCOPED_TRACE(op);
    // Shown again before each call, so the one operation that hides it stands out and the others
    // are proved to leave it alone.
    G(69)->SetActive(true);
    Mark();
    int tweens = engine::Tween::ActiveCount();
    Call(op);
    // Three frames give a cue or tween begun slightly late time to appear.
    Step(3);
    EXPECT_TRUE(CuesSinceMark().empty());
    EXPECT_EQ(engine::Tween::ActiveCount(), tweens);
    EXPECT_EQ(G(69)->activeSelf(), std::string(op) != "TimeSetting");
  }
  // These two take an index argument, so they are called apart from the list above.
  for (const char* op : {"MachineSelection", "ConeSelection"}) {
    SCOPED_TRACE(op);
    Mark();
    Call(op, 1);
    Step();
    EXPECT_TRUE(CuesSinceMark().empty());
  }
  // The counter starts at 1 and a TimeSetting that got through would have made it 2, as the call
  // after closing does.
  EXPECT_EQ(game->timeSetCounter, 1);
  EXPECT_EQ(game->con, 0);
  EXPECT_EQ(game->b, 4);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  // The ungated ones act while the panel is open; closing it lifts the gate at once.
  Mark();
  Call("OffTrayHitScene");
  EXPECT_EQ(CuesSinceMark(), (std::vector<std::string>{"+nextSceen3", "+panelComplete2", "+buttonPress"}));
  // No step runs between closing the panel and the next call, so the gate must read the panel's
  // state at the moment of the call.
  OpenSettings(false);
  Mark();
  Call("TimeSetting");
  EXPECT_EQ(game->timeSetCounter, 2);
}

TEST_F(GameplayCore, HomeKeepsTheMusicAndHandsOverToTheLoadingScreen) {
  engine::World::Get().SetBuildList({{"Loading", ""}});
  // The builder reports success without building anything, enough for the switch to Loading to
  // complete.
  engine::World::Get().SetSceneBuilder([](const engine::SceneEntry&) { return true; });
  Step();
  // One music and one effect sound are both playing, so stopping everything would show up as -bg.
  icestand::AudioManager::instance->Play("bg");
  icestand::AudioManager::instance->Play("Freezer");
  OpenSettings(true);
  Mark();
  Call("Home");
  auto cues = CuesSinceMark();
  ASSERT_FALSE(cues.empty());
  EXPECT_EQ(cues.front(), "+buttonPress");
  EXPECT_NE(std::find(cues.begin(), cues.end(), "-Freezer"), cues.end());
  EXPECT_EQ(std::find(cues.begin(), cues.end(), "-bg"), cues.end()) << "the music plays on";
  // The destination is left in a static for the loading screen, while the scene actually entered
  // next is Loading.
  EXPECT_EQ(icestand::LoadingManager::sceneName, "mainMenu");
  Step();
  EXPECT_EQ(engine::World::Get().activeSceneName(), "Loading");
}

TEST_F(GameplayCore, SettingOpensTheScenesOwnSettingsPanelWithoutACue) {
  Step();
  icestand::AudioManager::instance->Play("bg");  // with music on, the panel itself is silent too
  Mark();
  Call("Setting");
  EXPECT_TRUE(settingsPanel->activeSelf());
  EXPECT_TRUE(icestand::SettingsOpen());
  // Stopped sounds are allowed here; only a started cue fails the test.
  for (auto& cue : CuesSinceMark()) EXPECT_NE(cue[0], '+') << "Setting fired " << cue;
}

TEST_F(GameplayCore, TheStaticInstanceNeverOutlivesItsController) {
  Step();
  ASSERT_EQ(B_GamePlay::_instance.get(), game);
  engine::Destroy(game->gameObject());
  Step();
  EXPECT_FALSE(B_GamePlay::_instance);
  // Going through the emptied handle raises a GameError that can be caught, rather than reaching a
  // destroyed controller.
  EXPECT_THROW(B_GamePlay::_instance->Home(), engine::GameError);
}
