// What a new player sees in the gameplay scene, by pointer only: nothing slides over the screen's
// controls or off the screen's edge, and machine 2's start control gives way while it runs.
#include "stations/PlayScripts.h"

using namespace road;

namespace {

constexpr double kHalfWidth = 2.8125;  // half the 9:16 view, in world units

// The mould banner drops in along y under the Home and settings controls and never passes over them.
TEST(MouldSelectionLayout, TheMouldBannerNeverCoversHomeOrSettings) {
  std::string s = ToScene() + Shop().substr(0, Shop().rfind("wait"));  // the go control just pressed
  const int samples = 45;
  for (int i = 0; i < samples; ++i) s += Line("frames 3") + Dump(Slot(31));
  s += Dump("@Canvas/Home") + Dump("@Canvas/Settings");
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  // Canvas units: the banner is 240 high, Home 170 and settings 160 across.
  double lowest = std::min(run.LastDump("@Canvas/Home")["local"][1].get<double>() - 85,
                           run.LastDump("@Canvas/Settings")["local"][1].get<double>() - 80);
  for (int i = 0; i < samples; ++i) {
    Json b = run.Dump(Slot(31), i);
    EXPECT_LT(b["local"][1].get<double>() + 120 * b["scale"][1].get<double>(), lowest) << "sample " << i;
  }
  ExpectAt(run.Dump(Slot(31), samples - 1), 0, 415, "local", 0.5);  // at rest where it drops to
}

// At every pour, the last cavity's included, the jug (its pouring picture 2.1 units wide) is on screen.
TEST(MouldSelectionLayout, TheJugStaysOnScreenAtEveryPour) {
  const int m = 3;
  std::string s = ToScene() + Shop() + PickMould(m);
  for (int k = 0; k < 4; ++k) s += Drag(Slot(0), MouldObject(m)) + Wait(1.5) + Dump(Slot(0)) + Wait(2.6);
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  for (int k = 0; k < 4; ++k) {
    Json jug = run.Dump(Slot(0), k);
    EXPECT_EQ(jug["sprite"], "jug_pouring") << "pour " << k;
    double half = 1.05 * jug["scale"][0].get<double>();
    EXPECT_LE(jug["pos"][0].get<double>() + half, kHalfWidth) << "pour " << k;
    EXPECT_GE(jug["pos"][0].get<double>() - half, -kHalfWidth) << "pour " << k;
  }
}

// Pressed, machine 2's start button and its hand give way to a still, dimmed button with nothing to
// press; a second tap there starts nothing; the whole control goes when the machine is done.
TEST(MouldSelectionLayout, MachineTwosStartGivesWayWhileItRuns) {
  const std::string start = Slot(50) + "/0", running = Slot(50) + "/1";
  std::string s = ToScene() + Shop() + PickMould(2) + Pouring(2) + Freezer(2) + Unmoulding() + FeedMachine(2);
  s += Dump(start) + Dump(running) + Tap(start) + Wait(0.5) + Dump(start) + Dump(running) + Tap(start) + Wait(0.5);
  s += Wait(6.5) + Dump(Slot(50)) + Wait(1.1) + Dump(Slot(27));
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  EXPECT_TRUE(Shown(run.Dump(start)));
  EXPECT_FALSE(Shown(run.Dump(running)));
  EXPECT_FALSE(Shown(run.Dump(start, 1)));
  EXPECT_TRUE(Shown(run.Dump(running, 1)));
  EXPECT_FALSE(run.Dump(running, 1).contains("collider"));  // nothing there takes a press
  double ready = run.Dump(start)["t"].get<double>();  // machine 2 ready, nothing pressed yet
  EXPECT_EQ(run.TimesOf("sound play Freezer", ready).size(), 1u);
  EXPECT_EQ(run.TimesOf("particle play nextSceen3", ready).size(), 1u);
  EXPECT_FALSE(Shown(run.Dump(Slot(50))));
  ExpectAt(run.Dump(Slot(27)), 1.84, -2.32);
}

}  // namespace
