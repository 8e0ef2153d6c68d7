// What a new player sees in the gameplay scene, by pointer only: nothing slides over the screen's
// controls or off the screen's edge, nothing is left in view where it has no business, and machine
// 2's start control gives way while it runs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/ImageCodec.h"
#include "stations/PlayScripts.h"
#include "tests/support/TempDir.h"

using namespace road;

namespace {

constexpr double kHalfWidth = 2.8125;  // half the 9:16 view, in world units

engine::Pixels ReadShot(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  engine::Pixels pixels;
  std::string error;
  EXPECT_TRUE(engine::ImageCodec::Decode(bytes.str(), pixels, error)) << file << ": " << error;
  return pixels;
}

// Pixels of the square of half side `half` (world units) around world (x, y) that differ clearly
// between two shots of the runner's 540 x 960 screen.
int Changed(const engine::Pixels& a, const engine::Pixels& b, double x, double y, double half) {
  const double perUnit = a.height / 10.0;
  int cx = static_cast<int>(a.width / 2.0 + x * perUnit), cy = static_cast<int>(a.height / 2.0 - y * perUnit);
  int r = static_cast<int>(half * perUnit), changed = 0;
  for (int py = cy - r; py <= cy + r; ++py)
    for (int px = cx - r; px <= cx + r; ++px) {
      size_t at = (static_cast<size_t>(py) * a.width + px) * 4;
      for (int c = 0; c < 3; ++c)
        if (std::abs(a.rgba[at + c] - b.rgba[at + c]) > 24) {
          ++changed;
          break;
        }
    }
  return changed;
}

// A piece fed to a machine drops into it: once landed it is out of sight, not left lying on top
// of the machine (the first three wait there until the fourth tap sends the bowl away).
class FedPiece : public ::testing::TestWithParam<int> {};

TEST_P(FedPiece, IsOutOfSightOnceItHasLanded) {
  const int m = GetParam();
  TempDir tmp;
  const std::string piece = Panel(5) + "/3/0";
  std::string s = ToScene() + Shop() + PickMould(m) + Pouring(m) + Freezer(m) + Unmoulding();
  s += Tap(Panel(4) + "/" + N(m + 1)) + Wait(1.5) + Line("shot before.png");
  s += Tap("@B_GamePlay.tempObj") + Wait(1.2) + Line("shot landed.png") + Dump(piece);
  Play run(s, tmp.path());
  ASSERT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  Json landed = run.Dump(piece);
  ASSERT_TRUE(Shown(landed));
  EXPECT_NEAR(landed["alpha"].get<double>(), 1, 1e-3);  // still there, as the machine has not taken it yet
  engine::Pixels before = ReadShot(tmp.path() / "before.png"), after = ReadShot(tmp.path() / "landed.png");
  ASSERT_EQ(before.width, after.width);
  EXPECT_LE(Changed(before, after, landed["pos"][0].get<double>(), landed["pos"][1].get<double>(), 0.2), 10);
}

INSTANTIATE_TEST_SUITE_P(EachMachine, FedPiece, ::testing::Values(0, 1, 2));

// The spatula carves the scoops away where it passes: swept over the whole treat, nothing of them
// is left beside the shape before the tick, so the spot just left of the top looks as it does once
// the tick has taken the scoops and the treat has settled lower (the wall in both).
TEST(MouldSelectionLayout, CarvingLeavesNoScoopBesideTheShape) {
  TempDir tmp;
  std::string s = ToScene() + Shop() + PickMould(1) + Pouring(1) + Freezer(1) + Unmoulding() + FeedMachine(1) +
                  RunMachine(1) + Tap(Panel(7) + "/2") + Wait(1.1);
  for (int row = 0; row < 10; ++row) {
    double y = -0.4 + 0.5 * row, x = row % 2 ? -1.5 : 1.5;
    s += Drag(Slot(32), std::to_string(-x) + "," + std::to_string(y), 0.3) +
         Drag(Slot(32), std::to_string(x) + "," + std::to_string(y), 0.3);
  }
  s += Wait(0.5) + Line("shot carved.png") + Tap("@Reshaping/Sculpting/Done") + Wait(3) + Line("shot settled.png");
  Play run(s, tmp.path());
  ASSERT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  engine::Pixels carved = ReadShot(tmp.path() / "carved.png"), settled = ReadShot(tmp.path() / "settled.png");
  ASSERT_EQ(carved.width, settled.width);
  EXPECT_LE(Changed(carved, settled, -0.75, 2.9, 0.1), 5);
}

// The piping bag waits off screen until the shape is done; the hint that rides with it, sweeping
// all the while, never shows at the screen's left edge (the hand is 1.1 units wide).
TEST(MouldSelectionLayout, NothingPeeksInAtTheLeftEdgeWhileReshaping) {
  const std::string hint = "@Reshaping/Piping/BagSlide/PipeHint";
  std::string s = ToScene() + Shop() + PickMould(1) + Pouring(1) + Freezer(1) + Unmoulding() + FeedMachine(1) +
                  RunMachine(1) + Tap(Panel(7) + "/2") + Wait(1.1);
  const int samples = 10;
  for (int i = 0; i < samples; ++i) s += Wait(0.25) + Dump(hint);
  Play run(s);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  for (int i = 0; i < samples; ++i) {
    Json h = run.Dump(hint, i);
    if (!Shown(h) || h.value("alpha", 0.0) == 0) continue;
    EXPECT_LE(h["pos"][0].get<double>() + 0.55, -kHalfWidth) << "sample " << i;
  }
}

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
