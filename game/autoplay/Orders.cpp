/*
 * Turns option texts into values, and an order's result and the process's memory use into
 * reportable form.
 */
#include "game/autoplay/Orders.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace icestand::autoplay {

// Matching is exact and case-sensitive; on false `out` keeps its old value.
bool ParseOutcome(const std::string& text, Outcome& out) {
  if (text == "win") out = Outcome::Win;
  else if (text == "lose") out = Outcome::Lose;
  else if (text == "random") out = Outcome::Random;
  else return false;
  return true;
}

bool ParseMachine(const std::string& text, int& out) {
  if (text == "random") out = kAnyMachine;
  else if (text.size() == 1 && text[0] >= '0' && text[0] <= '2') out = text[0] - '0';
  else return false;
  return true;
}

// A line too long for the buffer is cut at 319 characters, never overrun.
std::string OrderReport::Line() const {
  const Choices& c = choices;
  char line[320];
  std::snprintf(line, sizeof line,
                "order %d: cone %d, ice %d, ribbon %d | mould %d, machine %d, time taps %d, shape %d, sauce %d, "
                "cone %d, face %d, ribbon %d, fruit %d | %s | %.1f s",
                number, cone, ice, ribbon, c.mould, c.machine, c.timeTaps, c.shape, c.sauce, c.cone, c.face, c.ribbon,
                c.fruit, won ? "win" : "lose", seconds);
  return line;
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // The kernel counts in pages: with 4096-byte pages, 250 resident pages give 250 * 4 = 1000 kB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace icestand::autoplay
