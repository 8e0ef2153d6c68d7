// The topping controller in its own scene, driven through its operations as the scene's controls
// call them: judging rules with sprites that share a name, and the steps a runner trace cannot see.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/media/Picture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Button.h"
#include "game/stations/B_GamePlay.h"
#include "game/topping/C_ToppingManager.h"
#include "tests/support/GameTest.h"

using icestand::B_GamePlay;
using icestand::C_ToppingManager;

namespace {

// Drives the controller by operation name with no pointer or taps, so a test can set up states and
// look in mid-step. Each test calls Open first, which loads the scene and fills the pointer the
// helpers go through.
class ToppingScene : public GameTest {
 protected:
  C_ToppingManager* topping = nullptr;

  // The scene as the gameplay scene hands it over: order (cone, ice, ribbon) and cone shape.
  void Open(int cone, int ice, int ribbon, int shape) {
    ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
    ASSERT_TRUE(engine::World::Get().LoadSceneNow("splash"));  // the cue registry
    // The order travels in statics, which outlive the scene change. They have to be set before
    // toppingScene loads, or its start would show whatever an earlier test left there.
    B_GamePlay::ActiveconeInd = cone;
    B_GamePlay::ActiveIceShapeInd = ice;
    B_GamePlay::activeRibbonInd = ribbon;
    B_GamePlay::selectedCone = shape;
    ASSERT_TRUE(engine::World::Get().LoadSceneNow("toppingScene"));
    Step();
    topping = C_ToppingManager::instance.get();
    ASSERT_NE(topping, nullptr);
  }
  // The operation is looked up by its text at run time, so renaming one in the controller still
  // compiles here.
  void Call(const std::string& op, int i) { engine::SendMessage(topping->gameObject(), op, engine::Arg::Int(i)); }
  void Call(const std::string& op) { engine::SendMessage(topping->gameObject(), op); }
  engine::Object* T(int slot) { return topping->T_items[slot].get(); }
  // Gives the sprite's name only, so two assets with one name look alike; compare the sprite
  // pointers where identity matters. The slot must hold a sprite, as it is dereferenced unchecked.
  std::string Shows(int slot) { return engine::Picture::Of(topping->T_items[slot]).sprite()->name; }
  static bool Pressable(const engine::Ref<engine::Object>& o) { return o->GetComponent<engine::Button>()->interactable; }
  static const engine::Sprite* Sprite(const std::string& key) { return engine::Assets::Get().GetSprite(key); }
};

TEST_F(ToppingScene, StartShowsTheOrderInTheHintAndThePlainIceOfTheChosenShape) {
  // Four different numbers, so an index taken from the wrong static shows up: the hint uses 2, 0
  // and 1, while the treat's ice follows shape 3 and not the ordered ice 0.
  Open(2, 0, 1, 3);
  EXPECT_EQ(engine::Picture::Of(topping->T_items[2]).sprite(), topping->hintConeSprites[2]);
  EXPECT_EQ(engine::Picture::Of(topping->T_items[4]).sprite(), topping->HintconeIceSprites[0]);
  EXPECT_EQ(engine::Picture::Of(topping->T_items[3]).sprite(), topping->HintribbonSprites[1]);
  EXPECT_EQ(Shows(5), "ice_3");
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// Two assets named "same": the cone counts by name, the ice and the ribbon by the asset itself.
struct Judged {
  const char* name;
  // Asset keys in pairs, the treat's side first and then the order's, resolved through Sprite().
  const char *treatCone, *orderCone, *treatIce, *orderIce, *treatRibbon, *orderRibbon;
  bool wins;
  friend void PrintTo(const Judged& c, std::ostream* os) { *os << c.name; }  // its name, not its bytes
};

// The fixture already is a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Judging : public ToppingScene, public ::testing::WithParamInterface<Judged> {};

TEST_P(Judging, ComparesTheConeByNameAndTheIceAndRibbonByIdentity) {
  const Judged& j = GetParam();
  Open(0, 0, 0, 0);
  // The order is 0, 0, 0, so replacing entry 0 of each array changes what is ordered after the
  // scene has started.
  topping->hintConeSprites[0] = Sprite(j.orderCone);
  topping->HintconeIceSprites[0] = Sprite(j.orderIce);
  topping->HintribbonSprites[0] = Sprite(j.orderRibbon);
  // Slots 26, 12 and 27 are the treat's cone, sauced ice and ribbon; setting them directly skips
  // the flights and panels.
  engine::Picture::Of(topping->T_items[26]).SetSprite(Sprite(j.treatCone));
  engine::Picture::Of(topping->T_items[12]).SetSprite(Sprite(j.treatIce));
  engine::Picture::Of(topping->T_items[27]).SetSprite(Sprite(j.treatRibbon));
  Call("NextToShop");
  EXPECT_EQ(T(32)->activeSelf(), j.wins);
  EXPECT_EQ(T(33)->activeSelf(), !j.wins);
}

constexpr const char* A = "fixture_a/same";
constexpr const char* B = "fixture_b/same";
INSTANTIATE_TEST_SUITE_P(
    Topping, Judging,
    ::testing::Values(Judged{"AllTheSameAssets", A, A, A, A, A, A, true},
                      Judged{"ConeOfAnotherAssetWithTheSameName", A, B, A, A, A, A, true},
                      Judged{"ConeOfAnotherName", "cone/cone_0", A, A, A, A, A, false},
                      Judged{"IceOfAnotherAssetWithTheSameName", A, A, A, B, A, A, false},
                      Judged{"RibbonOfAnotherAssetWithTheSameName", A, A, A, A, A, B, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToppingScene, AConeJumpKeepsTheConeButtonsOffUntilItLands) {
  Open(0, 0, 0, 0);
  Call("ConeUpdate", 1);
  // Still in the air at 0.5 s; the later 0.6 s makes 1.1 s, by which time it has landed.
  Seconds(0.5f);
  for (auto& b : topping->coneButtons) EXPECT_FALSE(Pressable(b));
  EXPECT_EQ(Shows(6), "cone_plain");
  Seconds(0.6f);
  for (auto& b : topping->coneButtons) EXPECT_TRUE(Pressable(b));
  EXPECT_EQ(engine::Picture::Of(topping->T_items[6]).sprite(), topping->coneSprites[1]);
  EXPECT_NEAR(T(1)->position().y, -10, 1e-4);
  EXPECT_TRUE(T(20)->activeSelf());
  EXPECT_EQ(topping->click, 1);
}

TEST_F(ToppingScene, OpeningThePanelOfTheSauceLeavesTheOtherMainButtonsAsTheyWere) {
  Open(0, 0, 0, 0);
  Call("ObjectPanelsOnOff", 0);
  // These four tabs start off in the scene file, and opening panel 0 must not switch them on.
  for (int p : {1, 2, 3, 4}) EXPECT_FALSE(Pressable(topping->MainButtons[p])) << p;
  Call("ObjectPanelsOnOff", 2);
  // Any other panel switches on every tab but its own, the sauce's included.
  for (int p : {0, 1, 2, 3, 4}) EXPECT_EQ(Pressable(topping->MainButtons[p]), p != 2) << p;
  for (int p : {0, 1, 2, 3, 4}) EXPECT_EQ(topping->objectPanels[p]->activeSelf(), p == 2) << p;
}

// A second bottle chosen while the first still flies in: only the second arrives.
TEST_F(ToppingScene, ALaterBottleReplacesOneStillFlyingInAndTheSauceLayerGetsOneCollider) {
  Open(0, 1, 0, 1);
  Call("BottleClick", 2);
  Seconds(0.5f);
  Call("BottleClick", 3);
  // Now 1.1 s after the first choice, time enough for it to land, but only 0.6 s into the second
  // flight. Another 0.5 s brings that one to 1.1 s.
  Seconds(0.6f);
  EXPECT_FALSE(T(40)->activeSelf());  // the first flight never arrived
  Seconds(0.5f);
  EXPECT_TRUE(T(40)->activeSelf());
  EXPECT_EQ(Shows(12), "ice_1_sauce_3");
  EXPECT_EQ(Shows(11), "bottle_3");
  EXPECT_EQ(Shows(0), "bottle_3");
  Call("BottleClick", 0);
  Seconds(1.1f);
  EXPECT_EQ(Shows(12), "ice_1_sauce_0");
  EXPECT_EQ(Shows(5), "ice_1");  // no pour yet
  // Two bottles have arrived by now, 3 and then 0, and the layer must not gather a collider for
  // each.
  EXPECT_EQ(T(12)->GetComponents<engine::PolygonCollider2D>().size(), 1u);
}

}  // namespace
