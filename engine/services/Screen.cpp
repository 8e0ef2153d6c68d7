/*
 * Keeps the screen size, reserved strips and safe insets in one static, with the setters clamping
 * their input: sizes to at least 1, strips and insets to at least 0. Strips are stored per holder,
 * and reading an edge takes the largest one, not the sum.
 */
#include "engine/services/Screen.h"

#include <algorithm>
#include <vector>

namespace engine::Screen {

namespace {
struct Strips {
  const void* holder;
  float top, bottom;
};
struct State {
  int width = 540, height = 960;
  std::vector<Strips> reserved;
  Insets safe;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int width() { return S().width; }
int height() { return S().height; }
void SetSize(int w, int h) {
  S().width = w > 0 ? w : 1;
  S().height = h > 0 ? h : 1;
}
// A holder's new pair replaces its old one, and a pair that clamps to 0, 0 removes the entry. With
// tops of 50 and 80 from two holders reservedTop gives 80, and 50 once the second sets 0, 0.
void SetReserved(float top, float bottom, const void* holder) {
  auto& all = S().reserved;
  auto it = std::find_if(all.begin(), all.end(), [holder](const Strips& s) { return s.holder == holder; });
  top = std::max(0.0f, top), bottom = std::max(0.0f, bottom);
  if (top == 0 && bottom == 0) {
    if (it != all.end()) all.erase(it);
  } else if (it != all.end()) {
    it->top = top, it->bottom = bottom;
  } else {
    all.push_back({holder, top, bottom});
  }
}
void ClearReserved() { S().reserved.clear(); }
float reservedTop() {
  float most = 0;
  for (const Strips& s : S().reserved) most = std::max(most, s.top);
  return most;
}
float reservedBottom() {
  float most = 0;
  for (const Strips& s : S().reserved) most = std::max(most, s.bottom);
  return most;
}
void SetSafeInsets(Insets in) {
  S().safe = {std::max(0.0f, in.top), std::max(0.0f, in.right), std::max(0.0f, in.bottom), std::max(0.0f, in.left)};
}
Insets safeInsets() { return S().safe; }

}  // namespace engine::Screen
