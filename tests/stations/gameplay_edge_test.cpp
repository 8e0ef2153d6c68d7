// Edge cases of the gameplay scene that matter to a player, by pointer only: the dial budget, the
// settings gate on and off, knocks while the gate is up and in quick succession, taps on the bowl
// while it leaves, the order hint's magnifier and the home control.
#include <algorithm>

#include "engine/core/Math.h"
#include "stations/PlayScripts.h"

using namespace road;

namespace {

const std::string kOpenSettings = Tap("@Canvas/Settings") + Wait(0.2);
const std::string kCloseSettings = Tap("@Canvas/SettingsPanel/Card/Close") + Wait(0.2);

double Rot(const Json& dump) { return engine::WrapDegrees(dump["rot"].get<float>()); }
size_t Count(const std::vector<double>& times, double from, double to) {
  return std::count_if(times.begin(), times.end(), [&](double t) { return t >= from && t < to; });
}

// ---- The dial budget: k time taps fix t = k + 1; 7 - t temperature taps lock; freezing takes 5t s.

class DialBudget : public ::testing::TestWithParam<int> {};

TEST_P(DialBudget, TimeTapsSetTheTemperatureTapsAndTheFreezingTime) {
  const int k = GetParam(), t = k + 1, tempTaps = 7 - t;
  std::string s = ToScene() + Shop() + PickMould(0) + Pouring(0) + IntoFreezer(0) + Taps(Slot(7), k);
  s += Dump(Slot(7)) + Dump(Slot(63)) + Dump(Slot(8));
  s += Taps(Slot(8), tempTaps - 1) + Dump(Slot(9)) + Dump(Slot(8)) + Dump(Slot(7));
  s += Taps(Slot(8), 1) + Dump(Slot(9)) + Dump(Slot(8));
  s += Tap(Slot(9)) + Wait(5.0 * t + 0.5 * t) + Dump("@B_GamePlay.mouldData[0].iceSpriteRender[1]");
  s += Wait(0.5 * t + 0.1) + Dump("@B_GamePlay.mouldData[0].iceSpriteRender[1]");
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});

  EXPECT_NEAR(Rot(run.Dump(Slot(7))), -30.0 * k, 0.01);
  EXPECT_EQ(Shown(run.Dump(Slot(63))), k == 5);           // the time dial locked itself
  EXPECT_EQ(run.Dump(Slot(7))["collider"].get<bool>(), k < 5);
  EXPECT_TRUE(run.Dump(Slot(8))["collider"].get<bool>());  // opened by the first time tap
  // One temperature tap short of the budget: still open, no start control; the time dial is locked.
  EXPECT_FALSE(Shown(run.Dump(Slot(9))));
  EXPECT_TRUE(run.Dump(Slot(8), 1)["collider"].get<bool>());
  EXPECT_FALSE(run.Dump(Slot(7), 1)["collider"].get<bool>());
  // The last tap locks the temperature dial at -30 per tap and shows the start control.
  EXPECT_TRUE(Shown(run.Dump(Slot(9), 1)));
  EXPECT_FALSE(run.Dump(Slot(8), 2)["collider"].get<bool>());
  EXPECT_NEAR(Rot(run.Dump(Slot(8), 2)), -30.0 * tempTaps, 0.01);
  // Freezing takes 5t s; then the ice fades in over t s.
  auto on = run.TimesOf("sound play Freezer"), off = run.TimesOf("sound stop Freezer");
  ASSERT_EQ(on.size(), 1u);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_NEAR(off[0] - on[0], 5.0 * t, 0.02);
  double halfway = run.Dump("@B_GamePlay.mouldData[0].iceSpriteRender[1]")["alpha"].get<double>();
  EXPECT_GT(halfway, 0.3);
  EXPECT_LT(halfway, 0.95);
  EXPECT_NEAR(run.Dump("@B_GamePlay.mouldData[0].iceSpriteRender[1]", 1)["alpha"].get<double>(), 1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(MouldSelection, DialBudget, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return std::to_string(info.param) + "TimeTaps"; });

// ---- The settings gate ------------------------------------------------------------------------------

TEST(MouldSelectionEdges, TheSettingsPanelStopsTheStationsUntilItIsClosed) {
  std::string s = ToScene() + Shop() + PickMould(1);
  // Pouring: the jug does not move while the panel is open.
  s += kOpenSettings + Drag(Slot(0), MouldObject(1)) + Wait(0.3) + Dump(Slot(0));
  s += kCloseSettings + Dump(Slot(0)) + Pouring(1) + IntoFreezer(1);
  // Freezer: a time tap while the panel is open only hides the time hint.
  s += kOpenSettings + Tap(Slot(7)) + Wait(0.6) + Dump(Slot(69)) + Dump(Slot(7)) + Dump(Slot(8));
  s += kCloseSettings + Tap(Slot(7)) + Wait(0.6) + Dump(Slot(7)) + Dump(Slot(8));
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});

  double poured = run.TimesOf("sound play waterPouring").front();
  ExpectAt(run.Dump(Slot(0)), 2.03, -2.24);  // the drag never took it
  EXPECT_GT(poured, run.Dump(Slot(0), 1)["t"].get<double>());  // the first pour came after closing

  EXPECT_FALSE(Shown(run.Dump(Slot(69))));
  EXPECT_NEAR(Rot(run.Dump(Slot(7))), 0, 0.01);
  EXPECT_FALSE(run.Dump(Slot(8))["collider"].get<bool>());
  EXPECT_NEAR(Rot(run.Dump(Slot(7), 1)), -30, 0.01);
  EXPECT_TRUE(run.Dump(Slot(8), 1)["collider"].get<bool>());
}

// ---- Knocks -------------------------------------------------------------------------------------------

const std::string kToUnmoulding = ToScene() + Shop() + PickMould(2) + Pouring(2) + Freezer(2);
const std::string kPiece0 = "@B_GamePlay.mouldData[2].mouldObject/4";

TEST(MouldSelectionEdges, AKnockTriedWhileTheSettingsPanelIsOpenLosesNoPiece) {
  std::string s = kToUnmoulding + kOpenSettings + Knock() + Wait(1.2) + Dump(Slot(53)) + Dump(kPiece0);
  s += kCloseSettings + Knock() + Wait(1.2) + Dump(Panel(3) + "/3/1");
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  ExpectAt(run.Dump(Slot(53)), 1.85, -1.1);
  EXPECT_EQ(run.Dump(kPiece0)["path"], "Unmoulding/MouldHolder/Mould2/Piece0");
  // The knock after closing sends that same first piece.
  EXPECT_EQ(run.Dump(Panel(3) + "/3/1")["path"], "Unmoulding/Bowl/Piece0");
  double closed = run.Dump(kPiece0)["t"].get<double>();
  EXPECT_EQ(Count(run.TimesOf("sound play jugHit"), closed - 1.5, closed), 0u);
}

TEST(MouldSelectionEdges, TwoQuickKnocksSendTwoPiecesAtOnceAndTheFourthLandingEndsTheStation) {
  std::string s = kToUnmoulding + Knock() + Knock() + Dump(Panel(3) + "/3/1") + Dump(Panel(3) + "/3/2");
  s += Wait(1.2) + Knock() + Knock() + Wait(1.2) + Dump(Panel(3) + "/3/4") + Wait(2.1) + Dump(Slot(17)) + Dump(Slot(55));
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  // Both pieces are in the air together, bound for the bowl.
  Json first = run.Dump(Panel(3) + "/3/1"), second = run.Dump(Panel(3) + "/3/2");
  EXPECT_EQ(first["path"], "Unmoulding/Bowl/Piece0");
  EXPECT_EQ(second["path"], "Unmoulding/Bowl/Piece1");
  EXPECT_GT(first["pos"][1].get<double>(), 0);  // still high above the bowl
  EXPECT_EQ(run.Dump(Panel(3) + "/3/4")["path"], "Unmoulding/Bowl/Piece3");
  // The station ends once, at the fourth landing.
  EXPECT_EQ(run.TimesOf("particle play win1").size(), 1u);
  ExpectAt(run.Dump(Slot(17)), 1.84, -2.32);
  EXPECT_FALSE(Shown(run.Dump(Slot(55))));
}

// ---- The bowl at the machine ------------------------------------------------------------------------------

TEST(MouldSelectionEdges, TapsOnTheBowlWhileItLeavesFeedNothing) {
  std::string s = kToUnmoulding + Unmoulding() + Tap(Panel(4) + "/1") + Wait(1.1);
  s += Taps("@B_GamePlay.tempObj", 4, 0.25) + Taps("@B_GamePlay.tempObj", 2, 0.2) + Wait(2.0);
  s += Dump(Panel(5) + "/3/3") + Dump(Slot(49)) + Dump(Slot(28));
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  double chosen = run.TimesOf("sound play buttonpress3").front();
  EXPECT_EQ(Count(run.TimesOf("sound play jugHit"), chosen, 1e9), 6u);
  EXPECT_EQ(Count(run.TimesOf("particle play iceDrop"), chosen, 1e9), 4u);
  EXPECT_EQ(Count(run.TimesOf("particle play gameWin"), chosen, 1e9), 1u);
  EXPECT_EQ(run.Dump(Panel(5) + "/3/3")["path"], "Machines/Receiver/Piece3");
  EXPECT_TRUE(Shown(run.Dump(Slot(49))));
  EXPECT_TRUE(run.Dump(Slot(28))["collider"].get<bool>());
}

// ---- The order hint and the home control ------------------------------------------------------------------

TEST(MouldSelectionEdges, TheOrderHintMagnifiesWhileHeldInTheShop) {
  std::string s = ToScene() + Wait(2.1) + Line("press " + Slot(19)) + Wait(0.3) + Dump(Slot(19));
  s += Line("release") + Wait(0.3) + Dump(Slot(19));
  Play run(s);
  Json held = run.Dump(Slot(19)), let = run.Dump(Slot(19), 1);
  ExpectAt(held, 0.708, 2.573, "local");
  ExpectScale(held, 1.5);
  EXPECT_FALSE(held["collider"].get<bool>());
  ExpectAt(let, 1.42, 3.1, "local");
  ExpectScale(let, 1);
  EXPECT_TRUE(let["collider"].get<bool>());
}

TEST(MouldSelectionEdges, HomeGoesBackToTheMenuAndKeepsTheMusic) {
  Play run(ToScene() + Shop() + Tap("@Canvas/Home") + Wait(5.3));
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"splash", "mainMenu", "Loading", "mouldSelection", "Loading",
                                                    "mainMenu"}));
  EXPECT_EQ(run.TimesOf("sound stop bg").size(), 0u);
}

// ---- What a scene starts ends with it, and what leaves leaves whole ----------------------------------------

TEST(MouldSelectionEdges, LeavingDuringAPourEndsThePourSound) {
  Play run(ToScene() + Shop() + PickMould(0) + Drag(Slot(0), MouldObject(0)) + Wait(1.6) + Tap("@Canvas/Home") +
           Wait(5.3));
  ASSERT_EQ(run.Scenes().back(), "mainMenu");
  ASSERT_EQ(run.TimesOf("sound play waterPouring").size(), 1u);
  auto stops = run.TimesOf("sound stop waterPouring");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_LT(stops[0], run.TimesOf("sound play waterPouring")[0] + 2.0);  // cut short, not the end of the pour
}

TEST(MouldSelectionEdges, ASpoonHeldAsTheLastPieceLandsLeavesWithItsTray) {
  std::string s = kToUnmoulding;
  for (int i = 0; i < 3; ++i) s += Knock() + Wait(0.8);
  s += Line("press " + Slot(53)) + Line("move @Unmoulding/KnockStation/TrayZone") + Line("frames 3");
  s += Line("move 1.2,-2.5") + Wait(2.5) + Dump(Slot(53)) + Line("release") + Wait(0.2) + Dump(Slot(53));
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  EXPECT_EQ(run.TimesOf("particle play win1").size(), 1u);
  for (int n = 0; n < 2; ++n)  // held, then let go: off screen with the station either way
    EXPECT_LT(run.Dump(Slot(53), n)["pos"][0].get<double>(), -3.5) << "dump " << n;
}

}  // namespace
