#pragma once
#include "engine/core/Math.h"

struct SDL_Renderer;

namespace engine {

class Batch;

// A soft ring where the pointer touches, for someone watching input they do not make themselves
// (the autoplay bot in the window): it appears at each press, follows the pointer while it is
// held and fades once it is lifted. Drawn over the finished frame; the game never sees it.
class TouchMarker {
 public:
  static constexpr float kFadeSeconds = 0.35f;   // from lifted to gone
  static constexpr float kSettleSeconds = 0.15f;  // a press shows wide, then shrinks to its size

  // This frame's pointer (screen pixels, origin at the bottom left, y up), `dt` seconds after the last.
  void Update(Vec2 screen, bool held, float dt);
  // Over whatever `target` holds; the ring's size follows the output's height.
  void Draw(SDL_Renderer* target) const;
  // Into a batch of a frame (blending) on an output `outputHeight` pixels high.
  void Draw(Batch& batch, int outputHeight) const;
  bool visible() const { return alpha_ > 0; }

 private:
  Vec2 at_;
  bool held_ = false;
  float alpha_ = 0;
  float sincePress_ = kSettleSeconds;
};

}  // namespace engine
