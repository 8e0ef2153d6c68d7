// The gameplay scene end to end, by pointer only: from app start through every station to the
// load of the topping scene, once per machine, with the trace and dumps checked at the points
// where the stations promise something.
#include <algorithm>

#include "engine/core/Math.h"
#include "stations/PlayScripts.h"

using namespace road;

namespace {

// The road of machine m (mould m, cone m, three time taps), with dumps where the checks look.
std::string RoadWithDumps(int m) {
  std::string s = ToScene() + Wait(2.1);
  for (int i = 0; i < 4; ++i) s += Dump("@B_GamePlay.shopCharacters[" + N(i) + "]");
  s += Dump(Slot(19)) + Dump(Slot(21)) + Tap(Slot(21) + "/0") + Wait(2.1) + Dump(Slot(31)) + Dump(Slot(19));
  s += PickMould(m) + Dump("@B_GamePlay.mould_selected[" + N(m) + "]") + Dump(Slot(0)) + Dump(Slot(45));
  for (int k = 0; k < 4; ++k) s += PourOnce(m) + Dump("@B_GamePlay.mouldData[" + N(m) + "].waterLayers[" + N(k) + "]");
  s += Wait(2.1) + Dump(Slot(0)) + Dump(Slot(1)) + Dump(MouldObject(m)) + Tap(Slot(1)) + Wait(1.6);
  s += Dump("@B_GamePlay.mould_selected[" + N(m) + "]/..") + Dump(Slot(3));
  s += IntoFreezer(m) + Dump("@B_GamePlay.mould_selected[" + N(m) + "]") + Dump(Slot(2)) + Dump(Slot(6)) + Dump(Slot(69));
  s += Dials(3) + Dump(Slot(7)) + Dump(Slot(8)) + Dump(Slot(9)) + Dump(Slot(63));
  s += Tap(Slot(9)) + Wait(20.1) + Dump("@B_GamePlay.slider") + Dump(Slot(15)) + Dump(Slot(12));
  s += Wait(4.1) + Dump("@B_GamePlay.mouldData[" + N(m) + "].iceSpriteRender[0]");
  s += Tap(Slot(12)) + Wait(1.1) + Tap(Slot(13)) + Wait(2.2) + Dump(Slot(14)) + Tap(Slot(14)) + Wait(0.2);
  s += Dump("@B_GamePlay.mould_selected[" + N(m) + "]/..") + Dump(MouldObject(m)) + Dump(Slot(55));
  for (int i = 0; i < 4; ++i) s += Knock() + Wait(0.8);
  s += Wait(2.3) + Dump(Panel(3) + "/3") + Dump(Slot(17)) + Dump(Slot(54));
  for (int p = 1; p <= 4; ++p) s += Dump(Panel(3) + "/3/" + N(p));
  s += Tap(Slot(17)) + Wait(0.1);
  s += Tap(Panel(4) + "/" + N(m + 1)) + Wait(1.1) + Dump("@B_GamePlay.tempObj") + Dump(Slot(48));
  s += Taps("@B_GamePlay.tempObj", 4, 0.3) + Wait(2.1) + Dump("@B_GamePlay.tempObj");
  for (int p = 0; p < 4; ++p) s += Dump(Panel(5) + "/3/" + N(p));
  s += Dump(Slot(25)) + Dump(Slot(m == 0 ? 49 : m == 1 ? 51 : 50));
  s += RunMachine(m);
  if (m != 1) {
    for (int i = 0; i < 5; ++i) s += Drag(Slot(35), Slot(37), 0.3) + Drag(Slot(35), Slot(38), 0.3);
    s += Wait(4.1);
    for (int k = 0; k < 5; ++k) s += Dump("@B_GamePlay.iceInBowl[" + N(k) + "]") + Dump("@B_GamePlay.IceAtCone[" + N(k) + "]");
    s += Dump(Slot(35)) + Dump(Slot(40)) + Dump(Slot(23)) + Tap(Slot(23)) + Wait(0.2);
  }
  s += Wait(1.0) + Dump(Slot(19));
  s += Tap(Panel(7) + "/" + N(m + 1)) + Wait(1.1) + Dump("@B_GamePlay.coneShapes[" + N(m) + "].coneRenderer") + Dump(Slot(32));
  s += Drag(Slot(32), "0,2", 0.6) + Tap("@Reshaping/Sculpting/Done") + Wait(1.1) + Dump(Slot(18)) + Dump(Slot(33));
  return s + Tap(Slot(18)) + Wait(5.3);
}

class Road : public ::testing::TestWithParam<int> {};

TEST_P(Road, EveryStationByTouchToTheToppingScene) {
  const int m = GetParam();
  Play run(RoadWithDumps(m));
  EXPECT_EQ(run.Scenes(),
            (std::vector<std::string>{"splash", "mainMenu", "Loading", "mouldSelection", "Loading", "toppingScene"}));
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});

  // Shop: one customer has walked in; the order hint has arrived and the go control shows.
  int walkedIn = 0;
  for (int i = 0; i < 4; ++i) {
    Json c = run.Dump("@B_GamePlay.shopCharacters[" + N(i) + "]");
    if (Shown(c)) ++walkedIn, ExpectAt(c, -0.75, -0.4);
  }
  EXPECT_EQ(walkedIn, 1);
  ExpectAt(run.Dump(Slot(19)), 1.42, 3.1);
  EXPECT_TRUE(Shown(run.Dump(Slot(21))));
  // Leaving the shop: the banner has dropped to 415 and the hint waits under the cone choice panel.
  ExpectAt(run.Dump(Slot(31)), 0, 415, "local", 0.5);
  ExpectAt(run.Dump(Slot(19), 1), 198, 167, "local", 0.05);
  EXPECT_FALSE(Shown(run.Dump(Slot(19), 1)));

  // Mould choice: the mould at x 0.03, then the jug at x 2.03; the first drag hint has faded in.
  EXPECT_NEAR(run.Dump("@B_GamePlay.mould_selected[" + N(m) + "]")["pos"][0].get<double>(), 0.03, 1e-3);
  ExpectAt(run.Dump(Slot(0)), 2.03, -2.24);
  EXPECT_NEAR(run.Dump(Slot(45))["alpha"].get<double>(), 1, 1e-3);

  // Pouring: each contact fires jugHit then HiT, pours 1 s later for 2 s, and fills its own layer.
  auto hits = run.TimesOf("sound play jugHit");
  auto pours = run.TimesOf("sound play waterPouring");
  auto pourEnds = run.TimesOf("sound stop waterPouring");
  ASSERT_GE(hits.size(), 4u);
  ASSERT_EQ(pours.size(), 4u);
  ASSERT_EQ(pourEnds.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(run.CuesAt(hits[k]), (std::vector<std::string>{"sound play jugHit", "particle play HiT"}));
    EXPECT_NEAR(pours[k] - hits[k], 1.0, 0.02);
    EXPECT_NEAR(pourEnds[k] - pours[k], 2.0, 0.02);
    EXPECT_NEAR(run.Dump("@B_GamePlay.mouldData[" + N(m) + "].waterLayers[" + N(k) + "]")["alpha"].get<double>(), 1, 1e-3);
    // The full layer's splash is at its own cavity (the mould rests at x 0.03, at 0.84 on this panel).
    for (const Json& e : run.Events("particle")) {
      if (e["name"] != "HiT" || std::abs(e["t"].get<double>() - pourEnds[k]) > 1e-4) continue;
      EXPECT_NEAR(e["x"].get<double>(), 0.03 + 0.84 * (-1.35 + 0.9 * k), 0.05) << "layer " << k;
    }
  }
  // After the fourth layer the jug has left, the next control is in place and the mould is done with.
  auto wins = run.TimesOf("particle play gameWin");
  ASSERT_FALSE(wins.empty());
  EXPECT_NEAR(wins[0] - pourEnds[3], 1.0, 0.02);
  ExpectAt(run.Dump(Slot(0), 1), 10, -1.91);
  ExpectAt(run.Dump(Slot(1)), 1.84, -2.32);
  EXPECT_FALSE(run.Dump(MouldObject(m))["collider"].get<bool>());
  // The mould holder slid under the freezer panel at 0.6 and the door hint shows.
  Json holder = run.Dump("@B_GamePlay.mould_selected[" + N(m) + "]/..");
  EXPECT_EQ(holder["path"], "Freezer/MouldHolder");
  ExpectAt(holder, 0, -3.3, "local");
  ExpectScale(holder, 0.6);
  EXPECT_TRUE(Shown(run.Dump(Slot(3))));

  // Freezer: the mould went in (particle before sound), the door closed and locked, the dials show.
  auto inFreezer = run.Dump("@B_GamePlay.mould_selected[" + N(m) + "]", 1);
  ExpectAt(inFreezer, 0, 6.48, "local");
  EXPECT_EQ(run.CuesAt(hits[4]), (std::vector<std::string>{"particle play HiT", "sound play jugHit"}));
  ExpectAt(run.Dump(Slot(2)), 0, 1.0);
  EXPECT_FALSE(run.Dump(Slot(2))["collider"].get<bool>());
  EXPECT_TRUE(Shown(run.Dump(Slot(6))));
  EXPECT_TRUE(Shown(run.Dump(Slot(69))));
  // Three time taps: -90 degrees; the temperature dial locked on its third tap; start shows.
  EXPECT_NEAR(engine::WrapDegrees(run.Dump(Slot(7))["rot"].get<float>()), -90, 0.01);
  EXPECT_NEAR(engine::WrapDegrees(run.Dump(Slot(8))["rot"].get<float>()), -90, 0.01);
  EXPECT_FALSE(run.Dump(Slot(8))["collider"].get<bool>());
  EXPECT_TRUE(Shown(run.Dump(Slot(9))));
  EXPECT_FALSE(Shown(run.Dump(Slot(63))));
  // Freezing takes 20 s: bar full, time hand back at 0, the door control up; then the ice shows.
  auto freezing = run.TimesOf("sound play Freezer"), frozen = run.TimesOf("sound stop Freezer");
  ASSERT_FALSE(freezing.empty());
  ASSERT_FALSE(frozen.empty());
  EXPECT_NEAR(frozen[0] - freezing[0], 20, 0.02);
  EXPECT_NEAR(run.Dump("@B_GamePlay.slider")["fill"].get<double>(), 1, 1e-4);
  EXPECT_NEAR(run.Dump(Slot(15))["rot"].get<double>(), 0, 1e-3);
  EXPECT_TRUE(run.Dump(Slot(12))["collider"].get<bool>());
  Json ice = run.Dump("@B_GamePlay.mouldData[" + N(m) + "].iceSpriteRender[0]");
  EXPECT_NEAR(ice["alpha"].get<double>(), 1, 1e-3);
  EXPECT_EQ(ice["sprite"], "mould_" + N(m) + "_ice_0");
  ExpectAt(run.Dump(Slot(14)), 1.84, -2.32);
  // Out of the freezer: under the unmoulding panel, tagged for the knock.
  Json atTray = run.Dump("@B_GamePlay.mould_selected[" + N(m) + "]/..", 1);
  EXPECT_EQ(atTray["path"], "Unmoulding/MouldHolder");
  ExpectAt(atTray, -1.38, 3.29, "local");
  ExpectScale(atTray, 0.6);
  EXPECT_EQ(run.Dump(MouldObject(m), 1)["tag"], "iceMould");
  EXPECT_TRUE(Shown(run.Dump(Slot(55))));

  // Unmoulding: four pieces in the bowl, the bowl full size at its place, the station's tools gone.
  double topping = run.Events("scene").back()["t"].get<double>();
  auto win1 = run.TimesOf("particle play win1");
  EXPECT_EQ(std::count_if(win1.begin(), win1.end(), [&](double t) { return t < topping; }), 2);  // end, machine choice
  Json bowl = run.Dump(Panel(3) + "/3");
  ExpectAt(bowl, 0.09, -0.52);
  ExpectScale(bowl, 1);
  ExpectAt(run.Dump(Slot(17)), 1.84, -2.32);
  ExpectAt(run.Dump(Slot(54)), -8, 0);
  for (int p = 1; p <= 4; ++p) {
    Json piece = run.Dump(Panel(3) + "/3/" + N(p));
    EXPECT_EQ(piece["path"], "Unmoulding/Bowl/Piece" + N(p - 1));
    EXPECT_GE(piece["local"][0].get<double>(), -1.5 - 1e-3);
    EXPECT_LE(piece["local"][0].get<double>(), 1.4 + 1e-3);
    EXPECT_GE(piece["local"][1].get<double>(), -1e-3);
    EXPECT_LE(piece["local"][1].get<double>(), 0.3 + 1e-3);
  }

  // Machine: the bowl arrived small at its place with the tap hint; after four taps it has left and
  // the pieces lie in the receiver at the machine's landing spot.
  Json atMachine = run.Dump("@B_GamePlay.tempObj");
  EXPECT_EQ(atMachine["path"], "Machines/Bowl");
  ExpectAt(atMachine, -1.85, 2.33, "local");
  ExpectScale(atMachine, 0.4);
  EXPECT_TRUE(Shown(run.Dump(Slot(48))));
  ExpectAt(run.Dump("@B_GamePlay.tempObj", 1), -20, 0);
  const double landing[3][2] = {{-2.245, -2.982}, {-2.775, -3.285}, {-3.2025, -2.775}};
  for (int p = 0; p < 4; ++p) {
    Json piece = run.Dump(Panel(5) + "/3/" + N(p));
    ExpectAt(piece, landing[m][0], landing[m][1], "local", 0.006);
    EXPECT_NEAR(piece["alpha"].get<double>(), 0, 1e-3);
  }
  EXPECT_TRUE(Shown(run.Dump(Slot(25))));
  EXPECT_TRUE(Shown(run.Dump(Slot(m == 0 ? 49 : m == 1 ? 51 : 50))));
  EXPECT_EQ(run.TimesOf("particle play iceDrop").size(), 4u);

  if (m != 1) {
    // Five trips: the bowl is empty, the cone full, the spoon gone; the next control came 3 s on.
    for (int k = 0; k < 5; ++k) {
      EXPECT_FALSE(Shown(run.Dump("@B_GamePlay.iceInBowl[" + N(k) + "]"))) << k;
      EXPECT_TRUE(Shown(run.Dump("@B_GamePlay.IceAtCone[" + N(k) + "]"))) << k;
    }
    ExpectAt(run.Dump(Slot(35)), 10, 0);
    EXPECT_FALSE(run.Dump(Slot(35))["collider"].get<bool>());
    ExpectAt(run.Dump(Slot(40)), 0, -1.15, "local");
    ExpectScale(run.Dump(Slot(40)), 1);
    ExpectAt(run.Dump(Slot(23)), 1.84, -2.32);
  }
  // Cone choice: the hint shows there (moved to the middle for machine 1).
  Json hintAtCones = run.Dump(Slot(19), 2);
  EXPECT_TRUE(Shown(hintAtCones));
  if (m == 1) ExpectAt(hintAtCones, 1.732, 1.139);
  else ExpectAt(hintAtCones, 198, 167, "local", 0.05);
  ExpectScale(hintAtCones, 100);  // its resting scale there, the one a release gives back
  // Reshaping: the chosen cone shows, the spatula came in; done brings the last next control.
  EXPECT_TRUE(Shown(run.Dump("@B_GamePlay.coneShapes[" + N(m) + "].coneRenderer")));
  ExpectAt(run.Dump(Slot(32)), 0, -2, "local");
  ExpectAt(run.Dump(Slot(18)), 1.84, -2.32);
  EXPECT_FALSE(Shown(run.Dump(Slot(33))));
}

INSTANTIATE_TEST_SUITE_P(MouldSelection, Road, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "Machine" + std::to_string(info.param); });

}  // namespace
