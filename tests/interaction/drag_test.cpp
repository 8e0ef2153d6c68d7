// Drag and DragRotation through the engine's pointer routing.
#include <cmath>

#include "game/app/settingManager.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/interaction/Drag.h"
#include "game/interaction/DragRotation.h"
#include "game/stations/B_GamePlay.h"
#include "interaction/TouchWorld.h"

using engine::Object;
using engine::Vec2;
using icestand::Drag;

namespace {

// Drives Drag and DragRotation with the pointer helpers of TouchWorld, each of which feeds one
// pointer state and runs one frame, so an expectation reads what that frame left. The drag tests
// carry a box placed at (1, -1) and check its position and the jug's hint; the rotation tests
// circle a dial at the origin and check its base angle and turn. Gates are raised and lowered
// between pointer steps, because press, hold and release do not all answer to them in the same
// way.
class TouchDrag : public TouchWorld {
 protected:
  void SetUp() override {
    TouchWorld::SetUp();
    carried = Box("Carried", {1, -1});
    carried->AddComponent<Drag>();
  }
  // A gameplay controller that never starts, holding only the slot the drag handle reads.
  Object* JugHint() {
    Object* host = engine::CreateObject("GamePlay");
    auto* game = host->AddComponent<icestand::B_GamePlay>();
    game->SetEnabled(false);
    // Index 70 is the slot under test, so the list needs at least 71 entries.
    game->G_items.resize(71);
    game->G_items[70] = engine::CreateObject("AfterPour");
    icestand::B_GamePlay::_instance = game;
    return game->G_items[70].get();
  }
  // Shows a settings panel, which raises the settings-open gate.
  static Object* OpenSettings() {
    Object* panel = engine::CreateObject("Settings");
    panel->AddComponent<icestand::settingManager>();
    return panel;
  }
  // Compares world x and y only; a test that cares about depth checks z itself.
  static void ExpectAt(Object* o, float x, float y) {
    EXPECT_NEAR(o->position().x, x, 1e-4f);
    EXPECT_NEAR(o->position().y, y, 1e-4f);
  }
  Object* carried = nullptr;
};

TEST_F(TouchDrag, FollowsThePointerAtItsGrabOffsetAndSpringsBackOnRelease) {
  Press({1.3f, -1});  // 0.3 right of the centre
  // The grab offset is 1 - 1.3 = -0.3 in x and 0 in y, so a pointer at (0.3, 1) puts the centre at
  // (0, 1).
  MoveTo({0.3f, 1});
  ExpectAt(carried, 0, 1);
  MoveTo({-1.7f, 2.5f});
  ExpectAt(carried, -2, 2.5f);
  EXPECT_EQ(carried->position().z, 0);
  Release({-1.7f, 2.5f});
  ExpectAt(carried, 1, -1);
}

TEST_F(TouchDrag, ARemovedHandleLeavesTheObjectWhereItWasDroppedAndTheJugHintHidden) {
  carried->tag = "Jug";
  Object* hint = JugHint();
  Press({1, -1});
  EXPECT_FALSE(hint->activeSelf());
  MoveTo({0, 0});
  // The handle goes in mid-hold, after it has hidden the hint and moved the box to (0, 0). With it
  // gone, neither the later move nor the release reaches the box, and nothing shows the hint
  // again.
  engine::Destroy(carried->GetComponent<Drag>());
  MoveTo({0.5f, 0.5f});
  Release({0.5f, 0.5f});
  ExpectAt(carried, 0, 0);
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(TouchDrag, TheJugHidesItsHintOnlyForTheHoldAndOtherTagsTouchNoSlot) {
  Object* hint = JugHint();
  Press({1, -1});
  EXPECT_TRUE(hint->activeSelf());  // untagged
  Release({1, -1});
  carried->tag = "Jug";
  Press({1, -1});
  MoveTo({0, 0});
  EXPECT_FALSE(hint->activeSelf());
  Release({0, 0});
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(TouchDrag, AGateUpAtTheReleaseLeavesTheObjectWhereThePointerLeftIt) {
  for (bool adPanel : {true, false}) {
    SCOPED_TRACE(adPanel ? "ad panel" : "settings");
    // The pass before left the box at (2, 0), where a press at (1, -1) would miss it.
    carried->SetPosition({1, -1, 0});
    Press({1, -1});
    MoveTo({2, 0});
    Object* settings = nullptr;
    if (adPanel) icestand::AdsPanelOpen::IsAdsPanelOpen = true;
    else settings = OpenSettings();
    MoveTo({-2, 0});  // the hold does nothing either
    Release({-2, 0});
    ExpectAt(carried, 2, 0);
    // The flag is static and outlives the pass: left up, it would refuse the press of the settings
    // pass.
    icestand::AdsPanelOpen::IsAdsPanelOpen = false;
    if (settings) settings->SetActive(false);
  }
}

TEST_F(TouchDrag, APressRefusedByAGateIsNotRememberedForTheHold) {
  icestand::AdsPanelOpen::IsAdsPanelOpen = true;
  Press({1, -1});
  icestand::AdsPanelOpen::IsAdsPanelOpen = false;
  MoveTo({0, 0});
  // The offset of the refused press was never taken: the object sits on the pointer.
  ExpectAt(carried, 0, 0);
  // Had the refused press been recorded, this release would send the box back to (1, -1).
  Release({0, 0});
  ExpectAt(carried, 0, 0);  // and the spring-back goes to the last accepted press (none: the origin)
}

class TouchRotate : public TouchWorld {
 protected:
  void SetUp() override {
    TouchWorld::SetUp();
    dial = Box("Dial", {0, 0}, {3, 3});
    turn = dial->AddComponent<icestand::DragRotation>();
  }
  // A point on the unit circle, counterclockwise from +x. It stays inside the dial's box, which
  // reaches 1.5 from the centre, and 410 degrees gives the same point as 50.
  static Vec2 OnCircle(float degrees) {
    float r = degrees * engine::kDegToRad;
    return {std::cos(r), std::sin(r)};
  }
  Object* dial = nullptr;
  icestand::DragRotation* turn = nullptr;
};

TEST_F(TouchRotate, CirclingThePointerOnceTurnsTheObjectAllTheWayRound) {
  dial->localRotation = 20;
  Press(OnCircle(50));
  EXPECT_NEAR(turn->baseAngle, 30, 1e-3f);
  EXPECT_NEAR(dial->rotation(), 20, 1e-3f);  // a press alone turns nothing
  float travelled = 0, last = dial->rotation();
  for (int a = 60; a <= 410; a += 10) {
    MoveTo(OnCircle(static_cast<float>(a)));
    EXPECT_NEAR(engine::WrapDegrees(dial->rotation() - (a - 30)), 0, 0.05f) << a;
    // Start and end rotation are the same angle, so only the sum of the steps shows a full turn:
    // 36 steps of 10 degrees. Wrapping each step removes the jump where the angle starts over,
    // which works while a step stays under 180.
    travelled += engine::WrapDegrees(dial->rotation() - last);
    last = dial->rotation();
  }
  EXPECT_NEAR(travelled, 360, 0.1f);
  Release(OnCircle(410));
}

TEST_F(TouchRotate, ARefusedPressKeepsTheLastBaseAngleForTheHold) {
  Press(OnCircle(0));
  Release(OnCircle(0));
  EXPECT_NEAR(turn->baseAngle, 0, 1e-3f);
  icestand::AdsPanelOpen::IsAdsPanelOpen = true;
  Press(OnCircle(90));
  // An accepted press here would have set the base to 90 - 0 = 90, and the hold at 120 would then
  // turn the dial to 30 instead of 120.
  EXPECT_NEAR(turn->baseAngle, 0, 1e-3f);
  MoveTo(OnCircle(120));  // the hold consults no gate
  EXPECT_NEAR(dial->rotation(), 120, 0.05f);
  Release(OnCircle(120));
}

}  // namespace
