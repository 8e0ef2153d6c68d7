#pragma once
// Headless runs of the topping scene: the game from the splash to the gameplay scene, whose
// hand-over (the order and the chosen cone shape in B_GamePlay's statics, then ToppingScene) opens
// the topping scene; from there the script acts by pointer only.
#include <string>

#include "app/ShellRun.h"
#include "tests/support/NoConsent.h"
#include "game/stations/B_GamePlay.h"

namespace topping {

// The customer's order and the cone shape chosen in the cone station.
struct Order {
  int cone = 0, ice = 0, ribbon = 0;
  int shape = 0;
};

// Menu, Play, the gameplay scene, then its last control's step; ends with the topping scene started.
// The step comes before the customer has walked in, so no new order overwrites the chosen one.
inline std::string HandOver() {
  return std::string(shell::kMenuReady) +
         "tap @A_mainMenu.buttons[0]\n"
         "wait 5.2\n"
         "send @B_GamePlay ToppingScene\n"
         "wait 5.3\n";
}

// Player steps, by pointer.
inline std::string ChooseBottle(int b) {
  return "tap @C_ToppingManager.bottleButtons[" + std::to_string(b) + "]\nwait 1.1\n";
}
// Choose a bottle, carry it onto the ice and let the pour run to its end (9 s from contact).
inline std::string Pour(int b) { return ChooseBottle(b) + "drag @C_ToppingManager.T_items[0] 0.1,0.4 0.5\nwait 9.3\n"; }
inline std::string EndSauce() { return "tap @C_ToppingManager.T_items[14]\nwait 1.1\n"; }
inline std::string Open(int panel) { return "tap @C_ToppingManager.MainButtons[" + std::to_string(panel) + "]\nframes 2\n"; }
inline std::string Cone(int c) { return Open(1) + "tap @C_ToppingManager.coneButtons[" + std::to_string(c) + "]\nwait 1.1\n"; }
inline std::string Face(int f) { return Open(2) + "tap @Canvas/Panels/FacePanel/Face" + std::to_string(f) + "\nframes 2\n"; }
inline std::string Ribbon(int r) {
  return Open(3) + "tap @Canvas/Panels/RibbonPanel/Ribbon" + std::to_string(r) + "\nframes 2\n";
}
// Choose a fruit and drop two pieces on the treat.
inline std::string Fruit(int k) {
  std::string scroll;  // the row shows fruits 0 to 2; each arrow press brings one more into view
  for (int shown = 2; shown < k; ++shown) scroll += "tap @Canvas/Panels/FruitPanel/NextFruits\nwait 0.4\n";
  return Open(4) + scroll + "tap @Canvas/Panels/FruitPanel/Fruit" + std::to_string(k) + "\nframes 2\ntap -0.3,0.5\ntap 0.4,0.8\n";
}
// Press the finish bell; "serve" marks the moment in the trace.
inline std::string Serve() {
  return "dump @C_ToppingManager.T_items[25]\n"
         "tap @C_ToppingManager.T_items[25]\n"
         "wait 0.5\n"
         "dump @C_ToppingManager.T_items[32]\ndump @C_ToppingManager.T_items[33]\n"
         "dump @C_ToppingManager.T_items[37]\ndump @C_ToppingManager.T_items[38]\ndump @C_ToppingManager.T_items[39]\n";
}

struct Run : testrun::TraceRun {
  Run(const Order& order, const std::string& steps) {
    engine::RunOptions options;
    options.script = HandOver() + steps;
    options.settingsJson = WithoutConsentDialog();
    Start(options, [&] { SetOrder(order); });
    EXPECT_EQ(result.exitCode, 0);
  }

  // The gameplay scene's statics as its order draw and cone choice leave them.
  static void SetOrder(const Order& order) {
    icestand::B_GamePlay::ActiveconeInd = order.cone;
    icestand::B_GamePlay::ActiveIceShapeInd = order.ice;
    icestand::B_GamePlay::activeRibbonInd = order.ribbon;
    icestand::B_GamePlay::selectedCone = order.shape;
  }

  shell::Json Slot(int slot) const { return LastDump("@C_ToppingManager.T_items[" + std::to_string(slot) + "]"); }
  bool Shown(int slot) const { return Slot(slot)["active"]; }
  // The cues fired from the last press on the finish bell on.
  std::vector<std::string> ServingCues() const { return CuesAfter(Slot(25)["t"].get<double>()); }
};

}  // namespace topping
