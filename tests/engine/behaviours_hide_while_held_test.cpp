// A drag hint steps aside while its object is carried, and comes back only if it is still shown.
#include "engine/behaviours/HideWhileHeld.h"
#include "engine/media/SpriteRenderer.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

class HideWhileHeldTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    MakeCamera();
    carried = Box("Carried", {0, 0});
    other = Box("Other", {3, 0});
    hint = CreateObject("Hint");
    hand = hint->AddComponent<SpriteRenderer>();
    arrow = CreateObject("Arrow", hint)->AddComponent<SpriteRenderer>();
    unused = CreateObject("Unused", hint)->AddComponent<SpriteRenderer>();
    unused->SetEnabled(false);  // off in the scene: stays off
    hide = hint->AddComponent<HideWhileHeld>();
    hide->heldObjects.push_back(carried);
    Step();
  }
  bool Drawn() const { return hand->enabled() && arrow->enabled() && !unused->enabled(); }
  bool Hidden() const { return !hand->enabled() && !arrow->enabled() && !unused->enabled(); }

  Object *carried = nullptr, *other = nullptr, *hint = nullptr;
  SpriteRenderer *hand = nullptr, *arrow = nullptr, *unused = nullptr;
  HideWhileHeld* hide = nullptr;
};

TEST_F(HideWhileHeldTest, TheHintIsNotDrawnWhileItsObjectIsHeldAndReturnsIfStillShown) {
  Press({0, 0});
  EXPECT_TRUE(Hidden());  // from the frame of the press
  PointerAt({2, 2}, true);
  Step(3);
  EXPECT_TRUE(Hidden());
  Release({2, 2});
  EXPECT_TRUE(Drawn());
  EXPECT_TRUE(hint->activeSelf());

  Press({3, 0});  // something else carried: the hint stays
  EXPECT_TRUE(Drawn());
  Release({3, 0});

  // The step is done during the hold: the station hides the hint, and release leaves it hidden.
  Press({0, 0});
  hint->SetActive(false);
  Step();
  Release({0, 0});
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(Drawn());  // its pictures are whole again for when a station shows it

  // Shown while its object is held: hidden from the start.
  Press({0, 0});
  hint->SetActive(true);
  EXPECT_TRUE(Hidden());
  Release({0, 0});
  EXPECT_TRUE(Drawn());
}

TEST_F(HideWhileHeldTest, AHintForAStepWithoutEndGoesForGoodAfterTheFirstHold) {
  hide->goneAfterHold = true;
  Press({3, 0});
  Release({3, 0});
  EXPECT_TRUE(hint->activeSelf());
  Press({0, 0});
  EXPECT_TRUE(Hidden());
  Release({0, 0});
  EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
