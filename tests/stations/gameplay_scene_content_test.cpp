// The "mouldSelection" scene file: every slot the gameplay controller uses is wired, with the tags,
// colliders and components its stations expect there.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/behaviours/ScalePulse.h"
#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/behaviours/HideWhileHeld.h"
#include "engine/media/Animator.h"
#include "engine/media/Picture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/app/settingManager.h"
#include "game/interaction/Collisions.h"
#include "game/interaction/Drag.h"
#include "game/interaction/MyButton.h"
#include "game/stations/B_GamePlay.h"
#include "game/stations/machienOnAtmouseDown.h"
#include "tests/support/GameTest.h"
#include "tests/support/SlotNeeds.h"

using engine::Object;
using icestand::B_GamePlay;
using namespace slot_needs;

namespace {

// What the stations do with each slot (and what makes it playable by touch).
const std::vector<SlotNeed> kSlots = {
    {0, kPicture | kColliderOn | kDrag, "Jug"},
    {1, kPicture | kColliderOn, "", "OffPouringScene"},
    {2, kPicture | kColliderOn, "", "OnFreezerDoor"},
    {3, kHidden},
    {5, kColliderOff | kTrigger | kRouter | kBody},
    {6, kHidden | kPicture},
    {7, kPicture | kColliderOn | kPulseOn, "", "TimeSetting"},
    {8, kPicture | kColliderOff | kPulseOff | kClear, "", "TempSetting"},
    {9, kHidden | kColliderOn, "", "OnfreezerButton"},
    {10, kClear},
    {11, kClear},
    {12, kHidden | kColliderOff, "", "OnFreezerDoor2"},
    {13, kColliderOff, "", "ItemOutFromFreezer"},
    {14, kColliderOn, "", "OffFreezerScene"},
    {15, kPicture},
    {16, kPicture},
    {17, kColliderOn, "", "OffTrayHitScene"},
    {18, kColliderOn, "", "ToppingScene"},
    {19, kHidden | kColliderOn | kHold, "Hint"},
    {20, kColliderOn, "", "MachineOf"},
    {21, kHidden},
    {22, kColliderOn, "", "MachineOf"},
    {23, kColliderOn, "", "ConeFillOff"},
    {24, kClear},
    {25, kHidden},
    {26, kColliderOn},
    {27, kColliderOn, "", "MachineOf"},
    {28, kColliderOff | kHold, "2ndMachineOn"},
    {29, kClear},
    {30, kClear},
    {31, kShown},
    {32, kShown | kDrag},
    {33, kShown},
    {34, kHidden | kPicture},
    {35, kPicture | kColliderOn | kDrag | kBody, "spoon"},
    {37, kColliderOn | kTrigger | kRouter},
    {38, kColliderOff | kTrigger | kRouter},
    {39, kPicture},
    {40, kPicture},
    {44, kHidden},
    {45, kClear},
    {46, kHidden},
    {47, kHidden},
    {48, kHidden},
    {49, kHidden},
    {50, kHidden},  // holds the start button (checked below)
    {51, kHidden},
    {52, kShown},
    {53, kColliderOn | kDrag | kBody, "iceMould"},
    {54, kShown},
    {55, kHidden},
    {56, kPicture},
    {57, kPicture},
    {58, kPicture},
    {59, kPicture},
    {60, kPicture},
    {61, kPicture},
    {62, kPicture},
    {63, kHidden},
    {64, kColliderOff | kHold, "HookRotater"},
    {65, kClear},
    {66, kPicture},
    {67, kPicture},
    {68, kShown},
    {69, kHidden},
    {70, kHidden},
};

// Holds the scene as it is straight after loading. The tests here step no frames, so each
// expectation describes the starting state that the stations later change.
class MouldSelectionScene : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use game without
    // a null check of their own.
    ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
    ASSERT_TRUE(engine::World::Get().LoadSceneNow("mouldSelection"));
    game = engine::World::Get().FindObjectOfType<B_GamePlay>(true);
    ASSERT_NE(game, nullptr);
  }
  static void EachObject(const std::function<void(Object&)>& fn) { engine::World::Get().ForEachObject(fn); }
  B_GamePlay* game = nullptr;
};

TEST_F(MouldSelectionScene, LoadsWithoutAnErrorLine) { EXPECT_EQ(log.errors(), std::vector<std::string>{}); }

TEST_F(MouldSelectionScene, EverySlotTheStationsUseIsWiredAsTheyExpect) {
  // The count 71 covers indexes 0 to 70, and the five listed indexes are exactly those without a
  // row in kSlots. Table and list together account for every slot, so a slot that gains a row
  // should leave the list.
  CheckSlots("G_items", game->G_items, 71, {4, 36, 41, 42, 43}, kSlots, game->gameObject());
  // The jug's two pictures are sources only.
  EXPECT_EQ(game->G_items[66]->GetComponent<engine::SpriteRenderer>()->sprite->name, "jug_pouring");
  // The jug takes on slot 66's sprite while it pours, which the pouring test compares by pointer,
  // so exchanging these two slots would show the wrong picture at each stage.
  EXPECT_EQ(game->G_items[67]->GetComponent<engine::SpriteRenderer>()->sprite->name, "jug_upright");
  EXPECT_FALSE(game->G_items[66]->activeInHierarchy());
  // Machine 2's start control: its child 0 is the start button, which runs Machine3Start.
  Object* start = game->G_items[50]->GetChild(0);
  // The button is reached by child index, not by name, so the order of children under slot 50 is
  // part of what the scene file must keep.
  EXPECT_TRUE(start->GetComponent<engine::BoxCollider2D>()->enabled());
  EXPECT_EQ(start->GetComponent<icestand::MyButton>()->methodName, "Machine3Start");
  // Both machine buttons run two animators that start switched off; machine 1's shows two faces.
  for (int slot : {28, 64}) {
    auto* hold = game->G_items[slot]->GetComponent<icestand::machienOnAtmouseDown>();
    // The length is asserted first because the loop below indexes entries 0 and 1 directly.
    ASSERT_GE(hold->anims.Length(), 2);
    for (int a = 0; a < 2; ++a) EXPECT_FALSE(hold->anims[a]->enabled());
  }
  EXPECT_GE(game->G_items[64]->GetComponent<icestand::machienOnAtmouseDown>()->G_items.Length(), 2);
  // The unmoulding knock: a trigger router that the "iceMould" knocker leaves.
  Object* zone = game->G_items[54]->FindChild("TrayZone");
  ASSERT_NE(zone, nullptr);
  EXPECT_NE(zone->GetComponent<icestand::Collisions>(), nullptr);
  EXPECT_TRUE(zone->GetComponent<engine::BoxCollider2D>()->isTrigger);
}

TEST_F(MouldSelectionScene, PanelsMouldsConesAndListsHaveWhatTheStationsReach) {
  ASSERT_GE(game->panelScenes.Length(), 10);
  // The comparison covers both directions: panel 9 must be active and panels 0 to 8 must not, so a
  // second panel left on in the scene file fails under its own index.
  for (int p = 0; p < 10; ++p) EXPECT_EQ(game->panelScenes[p]->activeSelf(), p == 9) << p;
  EXPECT_NE(engine::Canvas::Of(game->panelScenes[7].get()), nullptr);  // canvas units
  Object* bowl = game->panelScenes[3]->GetChild(3);
  ASSERT_NE(bowl->GetComponent<engine::BoxCollider2D>(), nullptr);
  // The collider starts off so that the bowl takes no taps while it is still being filled. The
  // machines test expects it on once the bowl has arrived there.
  EXPECT_FALSE(bowl->GetComponent<engine::BoxCollider2D>()->enabled());
  // With a single child of its own, the bowl receives the four pieces at indexes 1 to 4, which is
  // where the other tests look for them. An extra child here would shift them all.
  EXPECT_EQ(bowl->childCount(), 1);  // its own child ahead of the pieces
  // Children 0 to 2 are the machines, indexed by machine number. MachineSelection turns on the
  // chosen one, so one already active would show beside it.
  for (int m = 0; m < 3; ++m) EXPECT_FALSE(game->panelScenes[5]->GetChild(m)->activeSelf());
  // Child 3 receives the pieces. It must start empty so that they take indexes 0 to 3, the ones
  // the road test reads.
  EXPECT_EQ(game->panelScenes[5]->GetChild(3)->childCount(), 0);

  ASSERT_GE(game->mouldData.Length(), 3);
  // The two lists are parallel: the same index must give the same mould in both, which the loop
  // checks by pointer.
  ASSERT_EQ(game->mould_selected.Length(), game->mouldData.Length());
  for (int m = 0; m < game->mouldData.Length(); ++m) {
    SCOPED_TRACE("mould " + std::to_string(m));
    const icestand::MouldData& d = game->mouldData[m];
    Object* mould = d.mouldObject.get();
    EXPECT_EQ(mould, game->mould_selected[m].get());
    EXPECT_EQ(mould->parent(), game->mould_selected[0]->parent());  // one holder moves them all
    // This is the tag for the pouring stage. By the time the mould is out of the freezer the road
    // test finds "iceMould" on it instead.
    EXPECT_EQ(mould->tag, "waterMould");
    EXPECT_FALSE(mould->activeSelf());
    // The order matters as well as the number. Layer k is poured at child k, for k from 0 to 3,
    // and the pieces are taken from index 4 onwards.
    EXPECT_GE(mould->childCount(), 8);  // four pour marks, four pieces
    EXPECT_TRUE(mould->GetComponent<engine::Collider2D>()->enabled());
    // The body and the router below serve the jug's contacts only. Both are removed after the
    // fourth layer, so they have to be present at the start.
    EXPECT_NE(mould->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_NE(mould->GetComponent<icestand::Collisions>(), nullptr);
    ASSERT_GE(d.waterLayers.Length(), 4);
    // Each layer starts clear because pouring raises its alpha to 1. One that was already visible
    // would look full before its turn.
    for (auto& w : d.waterLayers) EXPECT_EQ(w->alpha(), 0);
    ASSERT_GE(d.iceSpriteRender.Length(), 4);
    EXPECT_GE(d.iceLayers.Length(), d.iceSpriteRender.Length());
    for (auto* s : d.iceLayers) EXPECT_NE(s, nullptr);
  }

  ASSERT_GE(game->coneShapes.Length(), 3);
  for (auto& c : game->coneShapes) {
    EXPECT_FALSE(c.coneRenderer->gameObject()->activeSelf());
    // The mask stays on until ReshapeComplete, which sets None for the selected cone and leaves
    // the others masked.
    EXPECT_EQ(c.coneRenderer->maskInteraction, engine::MaskInteraction::VisibleInsideMask);
  }
  EXPECT_GE(game->shopCharacters.Length(), 2);
  for (auto& c : game->shopCharacters) EXPECT_FALSE(c->activeSelf());
  // Both lists need exactly five entries because there are five spoon trips. The bowl empties from
  // the end while the cone fills from the start: trip 1 hides iceInBowl[4] and shows IceAtCone[0],
  // trip 5 hides iceInBowl[0] and shows IceAtCone[4].
  ASSERT_EQ(game->iceInBowl.Length(), 5);
  ASSERT_EQ(game->IceAtCone.Length(), 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(game->iceInBowl[k]->activeSelf());
    EXPECT_FALSE(game->IceAtCone[k]->activeSelf());
  }
  ASSERT_GE(game->anims.Length(), 1);
  // This animator belongs to the spoon station: MachineOf enables it when it leads to panel 6, and
  // BowlEmpty switches it off again.
  EXPECT_FALSE(game->anims[0]->enabled());
  ASSERT_GE(game->particles.Length(), 4);
  for (auto& p : game->particles) EXPECT_NE(p.get(), nullptr);
  EXPECT_EQ(game->slider->fillAmount, 0);
  // The fill image sits two levels below the bar's root, and the root is what is hidden. Changing
  // that nesting also breaks the bar measurement further down.
  EXPECT_FALSE(game->slider->gameObject()->parent()->parent()->activeSelf());
  EXPECT_FALSE(game->AdPanel->activeSelf());
  EXPECT_NE(game->AdPanel->GetComponent<icestand::AdsPanelOpen>(), nullptr);
  EXPECT_NE(game->AdTxt.get(), nullptr);
}

TEST_F(MouldSelectionScene, TheOrderHintDrawsFromTheSharedCatalogue) {
  const icestand::HintDetails& h = game->hints;
  ASSERT_NE(h.cone.get(), nullptr);
  ASSERT_NE(h.iceShape.get(), nullptr);
  ASSERT_NE(h.ribbon.get(), nullptr);
  ASSERT_EQ(h.coneBg.Length(), 4);
  ASSERT_EQ(h.iceStyle.Length(), 4);
  ASSERT_EQ(h.iceRibbon.Length(), 4);
  for (int i = 0; i < 4; ++i) {
    std::string n = std::to_string(i);
    // The number in each key must equal the list index, since the order is made of indexes. A
    // reordered list would still load but would picture something other than what was ordered.
    EXPECT_EQ(h.coneBg[i]->key, "cone/cone_" + n);
    EXPECT_EQ(h.iceStyle[i]->key, "topping/ice_" + n + "_sauce_" + n);  // shape i with sauce i
    EXPECT_EQ(h.iceRibbon[i]->key, "ribbon/ribbon_" + n);
  }
  // With four styles this asks for at least four cone shapes, one more than the panel test's
  // minimum of three.
  EXPECT_GE(game->coneShapes.Length(), h.iceStyle.Length());  // every ordered shape can be chosen
}

TEST_F(MouldSelectionScene, EveryPictureIsARealSpriteAndEveryWorldButtonReachesTheController) {
  EachObject([&](Object& o) {
    SCOPED_TRACE(o.Path());
    // A renderer without a sprite passes, as some get theirs during play. Only a sprite marked as
    // a placeholder fails.
    if (auto* r = o.GetComponent<engine::SpriteRenderer>(); r && r->sprite) { EXPECT_FALSE(r->sprite->placeholder); }
    if (auto* i = o.GetComponent<engine::Image>(); i && i->sprite) { EXPECT_FALSE(i->sprite->placeholder); }
    for (auto* button : o.GetComponents<icestand::MyButton>()) {
      // An ASSERT inside this lambda returns from the lambda alone, so a failing button ends the
      // check of its own object while the walk goes on to the next.
      ASSERT_NE(button->targetObject.get(), nullptr);
      const engine::OperationInfo* op = nullptr;
      // The method name is looked up on each component of the target in turn, and the first one
      // that knows it wins.
      for (auto& c : button->targetObject->components())
        if (!op) op = c->Type().FindOperation(button->methodName);
      ASSERT_NE(op, nullptr) << button->methodName;
      // A parameterInt of -1 means that no argument is given. An operation taking an int therefore
      // needs some other value, 0 included, and one without an argument must keep -1.
      EXPECT_EQ(op->arg == engine::ArgKind::Int, button->parameterInt != -1) << button->methodName;
    }
  });
  // The settings control opens this scene's own panel, hidden at load.
  auto* settings = engine::World::Get().FindObjectOfType<icestand::settingManager>(true);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->gameObject()->activeSelf());
  EXPECT_EQ(settings->settingPannel.get(), settings->gameObject());
}

// Every drag hint, in both game scenes, steps aside while the player carries what it points at.
TEST(DragHints, EveryDragHandStepsAsideWhileItsObjectIsCarried) {
  for (const char* scene : {"mouldSelection", "toppingScene"}) {
    SCOPED_TRACE(scene);
    // There is no fixture to do this, so the world and the game's static state are cleared before
    // each scene. Otherwise the second scene would start with what the first one left.
    engine::World::Get().Reset();
    icestand::ResetStatics();
    ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
    ASSERT_TRUE(engine::World::Get().LoadSceneNow(scene));
    int hands = 0;
    engine::World::Get().ForEachObject([&](Object& o) {
      auto* r = o.GetComponent<engine::SpriteRenderer>();
      if (!r || !r->sprite || r->sprite->key != "ui/hand_drag") return;
      SCOPED_TRACE(o.Path());
      ++hands;
      engine::HideWhileHeld* hide = nullptr;
      // The search starts at the hand itself and climbs through its parents, so one component on a
      // hint's root serves every hand below it.
      for (Object* a = &o; a && !hide; a = a->parent()) hide = a->GetComponent<engine::HideWhileHeld>();
      ASSERT_NE(hide, nullptr);
      ASSERT_FALSE(hide->heldObjects.empty());
      for (auto& held : hide->heldObjects) EXPECT_NE(held->GetComponent<engine::Collider2D>(), nullptr);
    });
    // Without this count the test would pass with nothing checked if the sprite key changed and no
    // hand matched.
    EXPECT_GT(hands, 0);
  }
  engine::World::Get().Reset();
  icestand::ResetStatics();
}

// The freezer's bar and the next control that comes in beside it do not overlap.
TEST_F(MouldSelectionScene, TheFreezerBarEndsBeforeTheNextControl) {
  // A height of 1920 canvas units spans 10 world units, so 192 canvas units make 1 world unit.
  const float k = 10.0f / 1920;  // world units per canvas unit
  Object* bar = game->slider->gameObject()->parent()->parent();
  // Each edge is the centre plus or minus half the size. Local position and unscaled size are
  // used, which holds while the bar has scale 1 and its parent sits at the canvas centre.
  float barRight = (bar->localPosition.x + bar->GetComponent<engine::Image>()->size.x / 2) * k;
  float barTop = (bar->localPosition.y + bar->GetComponent<engine::Image>()->size.y / 2) * k;
  float barBottom = (bar->localPosition.y - bar->GetComponent<engine::Image>()->size.y / 2) * k;
  const engine::Sprite* next = game->G_items[14]->GetComponent<engine::SpriteRenderer>()->sprite;
  // The control rests at x 1.84 after sliding in, not where the scene file puts it, so the resting
  // value is used. A sprite 1 unit wide at scale 1 would have its left edge at 1.34.
  float nextLeft = 1.84f - next->worldWidth() * game->G_items[14]->localScale.x / 2;  // at rest
  float nextHalfHeight = next->worldHeight() * game->G_items[14]->localScale.y / 2;
  // These two asserts establish that the bar and the control overlap vertically. If they did not,
  // the horizontal comparison would prove nothing.
  ASSERT_LT(barBottom, -2.32f + nextHalfHeight);  // the two share a row...
  ASSERT_GT(barTop, -2.32f - nextHalfHeight);
  EXPECT_LT(barRight + 0.1f, nextLeft);  // ...and a gap parts them
}

// Frost fades out before its sprite's border: no straight edge where the picture ends.
TEST(FrostArt, FadesToClearBeforeItsBorder) {
  for (const char* key : {"freezer/frost_0", "freezer/frost_1"}) {
    SCOPED_TRACE(key);
    const engine::Sprite* s = engine::Assets::Get().GetSprite(key);
    ASSERT_FALSE(s->placeholder);
    const std::vector<uint8_t>& px = engine::Assets::Get().Pixels(*s);
    // Pixels are stored row by row with four bytes each, alpha last. In a picture 100 wide, pixel
    // (3, 2) has its alpha at (200 + 3) * 4 + 3 = 815.
    auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * s->width + x) * 4 + 3]; };
    int densest = 0, rim = 0;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) {
        densest = std::max<int>(densest, alpha(x, y));
        // The border is a frame two pixels wide on all four sides, and rim keeps the highest alpha
        // found in it.
        bool border = x < 2 || y < 2 || x >= s->width - 2 || y >= s->height - 2;
        if (border) rim = std::max<int>(rim, alpha(x, y));
      }
    // Alpha runs from 0 to 255, so this asks for about 70 percent somewhere, and the rim must stay
    // under about 10 percent. The first limit keeps an entirely clear picture from passing.
    EXPECT_GT(densest, 180);  // thick frost inside
    EXPECT_LT(rim, 24);       // next to nothing at the border
  }
}

}  // namespace
