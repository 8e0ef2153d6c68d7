#pragma once
// What the autoplay bot is asked to play and what it reports of each order.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace icestand::autoplay {

enum class Outcome { Win, Lose, Random };
bool ParseOutcome(const std::string& text, Outcome& out);  // "win", "lose", "random"

constexpr int kAnyMachine = -1;
bool ParseMachine(const std::string& text, int& out);  // "0", "1", "2" or "random"

// The player's choices along the road of one order (-1: not made).
struct Choices {
  int mould = -1, machine = -1, timeTaps = -1, shape = -1;  // gameplay scene
  int sauce = -1, cone = -1, face = -1, ribbon = -1, fruit = -1;  // topping scene
};

struct OrderReport {
  int number = 0;                   // 1, 2, ...
  int cone = -1, ice = -1, ribbon = -1;  // the customer's order
  Choices choices;
  bool aimedWin = true;
  bool won = false;
  double seconds = 0;  // seconds of play (ads included) from the press that began the order to its result
  long residentKb = 0;  // the process's resident memory when the result showed

  // "order 3: cone 2, ice 1, ribbon 3 | mould 0, machine 1, ... | win | 118.4 s"
  std::string Line() const;
};

struct Options {
  int orders = 1;  // 0: no end
  Outcome outcome = Outcome::Win;
  int machine = kAnyMachine;
  uint64_t seed = 1;           // the bot's own choices
  double stuckSeconds = 60;    // no progress for this long fails the run
  int homeEvery = 5;           // every n-th order ends with Home and the next starts from the menu (0: never)
  std::string screenshotsDir;  // with `shoot`: one picture per station and result, the first time it is seen
  std::function<bool(const std::string& pngPath)> shoot;
  std::function<void(const OrderReport&)> onOrder;
  // Where its touches go: unset, straight to the engine's input; set, to the platform's events
  // (the window's), which hand them to the engine on the next frame as a player's would be.
  std::function<void(engine::Vec2 screen, bool held)> feed;
  // When done (or stuck): unset, the app quits; set, this instead (the window is closed).
  std::function<void()> quit;
};

// Resident memory of this process in kB (0 where it cannot be read).
long ResidentKb();

}  // namespace icestand::autoplay
