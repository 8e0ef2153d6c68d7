#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/interaction/DrawLine.h"

namespace icestand {

// The chalkboard's shelf of tools. A chalk piece picks the colour of the next lines (the picked
// piece sits raised over a glow); the sponge wipes the board, sweeping over it while the lines
// fade into the board. The board's pen opens a line at every press, wherever it lands, so the line that a press
// on a tool opened is hidden at once and removed when that press ends: a tool leaves no chalk.
// Placed after the board's DrawLine on the same object, so it sees the line the pen opened in
// the same frame.
class ChalkTray : public engine::Component {
  ICE_COMPONENT(ChalkTray, engine::Component)
 public:
  engine::Ref<DrawLine> pen;
  engine::Slots<engine::Ref<engine::Object>> chalks;  // the pieces, in the order of `colors`
  engine::Slots<engine::Color> colors;
  engine::Ref<engine::Object> glow;    // under the picked piece
  engine::Ref<engine::Object> sponge;
  std::vector<engine::Vec2> sweep;     // the sponge's way over the board, from its rest and back
  engine::Color fadeTo;                // the wiped lines fade into it (the board's colour)
  float lift = 0.14f;                  // how far the picked piece rises
  float wipeSeconds = 0.8f;
  int picked = 0;

  void Start() override;
  void Update() override;
  // Picks chalk `index` for the next lines.
  void PickChalk(int index);
  // Wipes every line now on the board.
  void Wipe();
  // The press under way leaves no chalk (a tool's, or the one that opened the board).
  void LeaveNoChalk();

  static void Reflect(engine::TypeBuilder<ChalkTray>& t) {
    t.Field("pen", &ChalkTray::pen).Field("chalks", &ChalkTray::chalks).Field("colors", &ChalkTray::colors)
        .Field("glow", &ChalkTray::glow).Field("sponge", &ChalkTray::sponge).Field("sweep", &ChalkTray::sweep)
        .Field("fadeTo", &ChalkTray::fadeTo).Field("lift", &ChalkTray::lift).Field("wipeSeconds", &ChalkTray::wipeSeconds)
        .Field("picked", &ChalkTray::picked)
        .Op("PickChalk", &ChalkTray::PickChalk).Op("Wipe", &ChalkTray::Wipe)
        .Op("LeaveNoChalk", &ChalkTray::LeaveNoChalk);
  }

 private:
  void ShowPicked();
  engine::Sequence Sweep(std::vector<engine::Ref<engine::LineRenderer>> lines);

  std::vector<float> restY_;  // each piece's local y on the shelf
  bool toolPress_ = false;
  engine::Ref<engine::Object> lineBefore_;  // the pen's line when the tool was pressed
  engine::Ref<engine::Object> toolLine_;    // the line the tool's press opened
  bool wiping_ = false;
};

}  // namespace icestand
