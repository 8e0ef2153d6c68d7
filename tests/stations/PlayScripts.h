#pragma once
// The gameplay scene played as a person plays it: runner scripts of taps, holds and drags at the
// scene's objects, from app start, and readers for the trace they leave.
#include <filesystem>
#include <string>

#include "tests/support/TraceRun.h"
#include "tests/support/NoConsent.h"

namespace road {

using testrun::Json;

inline std::string Line(const std::string& s) { return s + "\n"; }
inline std::string N(int i) { return std::to_string(i); }
inline std::string Slot(int i) { return "@B_GamePlay.G_items[" + N(i) + "]"; }
inline std::string Panel(int i) { return "@B_GamePlay.panelScenes[" + N(i) + "]"; }
inline std::string MouldObject(int m) { return "@B_GamePlay.mouldData[" + N(m) + "].mouldObject"; }
inline std::string Dump(const std::string& target) { return Line("dump " + target); }
inline std::string Tap(const std::string& target) { return Line("tap " + target); }
inline std::string Wait(double s) { return Line("wait " + std::to_string(s)); }
inline std::string Drag(const std::string& from, const std::string& to, double s = 0.4) {
  return Line("drag " + from + " " + to + " " + std::to_string(s));
}

// App start to the gameplay scene: splash, the menu's intro, Play, the loading screen.
inline std::string ToScene() { return Wait(12.5) + Tap("@A_mainMenu.buttons[0]") + Wait(5.2); }

// The customer walks in (1 s) and the hint arrives (1 s); the shop's go control leads on.
inline std::string Shop() { return Wait(2.1) + Tap(Slot(21) + "/0") + Wait(2.1); }

// Mould m: it slides in (2 s), then the jug (1 s).
inline std::string PickMould(int m) { return Tap(Panel(0) + "/" + N(m + 1)) + Wait(3.1); }

// One jug trip onto the mould; the pour takes 4 s (glide, pour, return).
inline std::string PourOnce(int m) { return Drag(Slot(0), MouldObject(m)) + Wait(4.1); }

// Four pours, the jug's exit and the next control (2 s), then on to the freezer (1.5 s slide).
inline std::string Pouring(int m) {
  std::string s;
  for (int k = 0; k < 4; ++k) s += PourOnce(m);
  return s + Wait(2.1) + Tap(Slot(1)) + Wait(1.6);
}

// Door open (1 s), the mould carried in, the door shut (1.1 s): the dials are up.
inline std::string IntoFreezer(int m) {
  return Tap(Slot(2)) + Wait(1.1) + Drag(MouldObject(m), Slot(5), 0.5) + Wait(1.2);
}

inline std::string Taps(const std::string& target, int n, double gap = 0.6) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Tap(target) + Wait(gap);
  return s;
}

// k time taps, then the temperature taps that lock its dial (7 - t of them, t = k + 1).
inline std::string Dials(int timeTaps) { return Taps(Slot(7), timeTaps) + Taps(Slot(8), 6 - timeTaps); }

// Start, freeze for 5t s, let the ice show (t s), open, take out, and the next control.
inline std::string FreezeAndTakeOut(int timeTaps) {
  int t = timeTaps + 1;
  return Tap(Slot(9)) + Wait(5.0 * t + 0.1) + Wait(t + 0.1) + Tap(Slot(12)) + Wait(1.1) + Tap(Slot(13)) +
         Wait(2.2);
}

inline std::string Freezer(int m, int timeTaps = 3) {
  return IntoFreezer(m) + Dials(timeTaps) + FreezeAndTakeOut(timeTaps) + Tap(Slot(14)) + Wait(0.2);
}

// One knock: the spoon carried onto the tray and let go; it springs back out of the tray's area.
inline std::string Knock() { return Drag(Slot(53), "@Unmoulding/KnockStation/TrayZone", 0.3); }

// Four knocks a second apart, the last landing (1 s) and the next control (2 s).
inline std::string Unmoulding() {
  std::string s;
  for (int i = 0; i < 4; ++i) s += Knock() + Wait(0.8);
  return s + Wait(2.3) + Tap(Slot(17)) + Wait(0.1);
}

// Machine m chosen; the bowl arrives (1 s); four taps feed it; it leaves (1 s) and the machine
// gets ready (1 s).
inline std::string FeedMachine(int m) {
  return Tap(Panel(4) + "/" + N(m + 1)) + Wait(1.1) + Taps("@B_GamePlay.tempObj", 4, 0.3) + Wait(2.1);
}

// Runs the machine and leaves it: 0 and 1 are held until the product shows, 2 runs for 7 s.
inline std::string RunMachine(int m) {
  if (m == 2) return Tap(Slot(50)) + Wait(8.2) + Tap(Slot(27)) + Wait(0.2);
  int button = m == 0 ? 28 : 64, next = m == 0 ? 20 : 22;
  return Line("hold " + Slot(button) + " 3.2") + Wait(1.1) + Tap(Slot(next)) + Wait(0.2);
}

// Five spoon trips from the bowl to the cone; the next control comes 3 s after the last (1 s move).
inline std::string FillCone() {
  std::string s;
  for (int i = 0; i < 5; ++i) s += Drag(Slot(35), Slot(37), 0.3) + Drag(Slot(35), Slot(38), 0.3);
  return s + Wait(4.1) + Tap(Slot(23)) + Wait(0.2);
}

// Cone c chosen, shaped with the spatula, done, and on to the topping scene.
inline std::string ConeAndShape(int c) {
  return Tap(Panel(7) + "/" + N(c + 1)) + Wait(1.1) + Drag(Slot(32), "0,2", 0.6) + Tap("@Reshaping/Sculpting/Done") +
         Wait(1.1) + Tap(Slot(18)) + Wait(5.3);
}

// The whole road for machine m (and mould m, cone m).
inline std::string Road(int m) {
  std::string s = ToScene() + Shop() + PickMould(m) + Pouring(m) + Freezer(m) + Unmoulding() + FeedMachine(m) +
                  RunMachine(m);
  if (m != 1) s += FillCone();
  return s + ConeAndShape(m);
}

struct Play : testrun::TraceRun {
  std::string script;

  // `shots`: where the script's shots go (none when empty).
  explicit Play(std::string text, const std::filesystem::path& shots = {}) : script(std::move(text)) {
    engine::RunOptions options;
    options.script = script;
    options.settingsJson = WithoutConsentDialog();
    options.screenshotsDir = shots.string();
    Start(options);
    EXPECT_EQ(result.exitCode, 0);
  }
};

// A dump's world position (or "local") is near (x, y).
inline void ExpectAt(const Json& dump, double x, double y, const char* field = "pos", double eps = 2e-3) {
  ASSERT_TRUE(dump.contains(field)) << dump.dump();
  EXPECT_NEAR(dump[field][0].get<double>(), x, eps) << dump.dump();
  EXPECT_NEAR(dump[field][1].get<double>(), y, eps) << dump.dump();
}
inline void ExpectScale(const Json& dump, double s, double eps = 1e-3) {
  EXPECT_NEAR(dump["scale"][0].get<double>(), s, eps) << dump.dump();
  EXPECT_NEAR(dump["scale"][1].get<double>(), s, eps) << dump.dump();
}
inline bool Shown(const Json& dump) { return dump.value("active", false); }

}  // namespace road
