#include "engine/services/Screen.h"

#include <algorithm>

namespace engine::Screen {

namespace {
struct State {
  int width = 540, height = 960;
  float reservedTop = 0, reservedBottom = 0;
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
void SetReserved(float top, float bottom) {
  S().reservedTop = std::max(0.0f, top);
  S().reservedBottom = std::max(0.0f, bottom);
}
float reservedTop() { return S().reservedTop; }
float reservedBottom() { return S().reservedBottom; }
void SetSafeInsets(Insets in) {
  S().safe = {std::max(0.0f, in.top), std::max(0.0f, in.right), std::max(0.0f, in.bottom), std::max(0.0f, in.left)};
}
Insets safeInsets() { return S().safe; }

}  // namespace engine::Screen
