// The "toppingScene" scene file: every slot the topping controller uses is wired, with the tags,
// colliders and components its steps expect there.
#include <gtest/gtest.h>

#include <set>

#include "engine/behaviours/ScalePulse.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/media/Animator.h"
#include "engine/media/Picture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Button.h"
#include "game/interaction/Collisions.h"
#include "game/interaction/MyButton.h"
#include "game/topping/C_ToppingManager.h"
#include "tests/support/GameTest.h"
#include "tests/support/SlotNeeds.h"

using engine::Object;
using icestand::C_ToppingManager;
using namespace slot_needs;

namespace {

// What the controller does with each slot (and what makes it playable by touch).
const std::vector<SlotNeed> kSlots = {
    {0, kShown | kPicture | kColliderOff | kBody, "bottle"},
    {1, kShown | kPicture},
    {2, kPicture},
    {3, kPicture},
    {4, kPicture},
    {5, kShown | kPicture | kColliderOff | kTrigger | kRouter},
    {6, kShown | kPicture},
    {7, kHidden | kPicture},
    {9, kHidden | kPicture},
    {11, kPicture},
    {12, kShown | kPicture | kColliderOn, "", "GenerateFruite"},
    {13, kShown},
    {14, kShown | kPicture | kButton},
    {15, kHidden},
    {16, kPicture | kButtonOff},
    {17, kPicture | kButtonOff},
    {18, kPicture | kButtonOff},
    {19, kPicture | kButtonOff},
    {20, kHidden},
    {21, kHidden},
    {22, kHidden},
    {23, kHidden},
    {25, kHidden | kRenderer | kColliderOn | kPulse, "", "NextToShop"},
    {26, kPicture},
    {27, kPicture},
    {29, kShown},
    {30, kShown},
    {31, kHidden},
    {32, kHidden},
    {33, kHidden},
    {34, kShown},
    {35, kHidden},
    {37, kColliderOff, "", "Replay"},
    {38, kColliderOff, "", "Home"},
    {39, kColliderOff, "", "Replay"},
    {40, kHidden},
    {41, kShown},
};

class ToppingSceneFile : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
    ASSERT_TRUE(engine::World::Get().LoadSceneNow("toppingScene"));
    topping = engine::World::Get().FindObjectOfType<C_ToppingManager>(true);
    ASSERT_NE(topping, nullptr);
  }
  C_ToppingManager* topping = nullptr;
};

TEST_F(ToppingSceneFile, EverySlotTheControllerUsesIsWiredAsItExpects) {
  CheckSlots("T_items", topping->T_items, 42, {8, 10, 24, 28, 36}, kSlots, topping->gameObject());
  // The judged cone and ribbon are the treat's own.
  EXPECT_EQ(topping->T_items[26], topping->T_items[6]);
  EXPECT_EQ(topping->T_items[27], topping->T_items[7]);
  // The fruit pieces go beside the flying cone, on the stand the result screen moves.
  ASSERT_NE(topping->T_items[1]->parent(), nullptr);
  EXPECT_EQ(topping->T_items[1]->parent()->name, "stand (1)");
  ASSERT_NE(topping->tempFruiteObj.get(), nullptr);
  EXPECT_FALSE(topping->tempFruiteObj->activeSelf());
  EXPECT_TRUE(engine::Picture::Of(topping->tempFruiteObj));
}

TEST_F(ToppingSceneFile, PanelsTabsAndChoicesHaveWhatTheStepsReach) {
  ASSERT_EQ(topping->objectPanels.Length(), 5);
  ASSERT_EQ(topping->MainButtons.Length(), 5);
  for (int p = 0; p < 5; ++p) {
    SCOPED_TRACE("panel " + std::to_string(p));
    EXPECT_EQ(topping->objectPanels[p]->activeSelf(), p == 0);
    EXPECT_NE(topping->MainButtons[p]->GetComponent<engine::Button>(), nullptr);
  }
  // The tabs of the cone, face, ribbon and fruit panels are the slots the sauce's end brings in.
  for (int p = 1; p < 5; ++p) EXPECT_EQ(topping->MainButtons[p], topping->T_items[15 + p]);
  ASSERT_EQ(topping->bottleButtons.Length(), 4);
  ASSERT_EQ(topping->coneButtons.Length(), 4);
  for (auto& b : topping->bottleButtons) EXPECT_NE(b->GetComponent<engine::Button>(), nullptr) << b->name;
  for (auto& c : topping->coneButtons) EXPECT_NE(c->GetComponent<engine::Button>(), nullptr) << c->name;
  ASSERT_NE(topping->SliderBottleColor.get(), nullptr);
  // Every choice and every order the gameplay scene can draw has its picture.
  for (auto* sprites : {&topping->BottleSprites, &topping->bottleColor, &topping->coneFce, &topping->coneSprites,
                        &topping->ConeRibbon, &topping->ConeFruit, &topping->HintribbonSprites,
                        &topping->HintconeIceSprites, &topping->hintConeSprites, &topping->coneIceShape}) {
    ASSERT_EQ(sprites->Length(), 4);
    for (const engine::Sprite* s : *sprites) EXPECT_NE(s, nullptr);
  }
  ASSERT_EQ(topping->flavours.Length(), 4);
  for (auto& flavour : topping->flavours) {
    ASSERT_EQ(flavour.falvourSprites.Length(), 4);
    for (const engine::Sprite* s : flavour.falvourSprites) EXPECT_NE(s, nullptr);
  }
  EXPECT_NE(engine::FindObject("stand (1)"), nullptr);
}

// A face reads on every cone, the dark chocolate dip too: each dark stroke of its features lies in
// an opaque light rim, so no dark pixel of a face touches the cone beneath.
TEST_F(ToppingSceneFile, EveryFaceHasALightRimAroundItsFeatures) {
  for (const engine::Sprite* face : topping->coneFce) {
    SCOPED_TRACE(face->key);
    const std::vector<uint8_t>& rgba = engine::Assets::Get().Pixels(*face);
    ASSERT_EQ(rgba.size(), size_t(face->width) * face->height * 4);
    auto at = [&](int x, int y) { return &rgba[(size_t(y) * face->width + x) * 4]; };
    int dark = 0, bare = 0;
    for (int y = 1; y + 1 < face->height; ++y)
      for (int x = 1; x + 1 < face->width; ++x) {
        const uint8_t* p = at(x, y);
        if (p[3] < 230 || p[0] + p[1] + p[2] > 3 * 110) continue;
        ++dark;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) bare += at(x + dx, y + dy)[3] < 128;
      }
    EXPECT_GT(dark, 200);  // the eyes and the mouth
    EXPECT_EQ(bare, 0);
  }
}

}  // namespace
