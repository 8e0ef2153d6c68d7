// The window's touch marker: a ring at the press that follows the drag and fades after the lift.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/render/TouchMarker.h"
#include "support/SoftwareWindow.h"

using engine::TouchMarker;

namespace {

// A 540 x 960 output: the ring's radius is about 31 px there.
class Marker : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(window.sdl, nullptr); }
  // Draws the marker over black; the brightness (red channel) at a point, screen pixels y up.
  void Draw() {
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
    marker.Draw(target);
    SDL_RenderFlush(target);
  }
  int At(float x, float y) const {
    const SDL_Surface* surface = window.surface;
    const auto* row = static_cast<const Uint8*>(surface->pixels) + (960 - static_cast<int>(y)) * surface->pitch;
    return row[static_cast<int>(x) * 4];
  }
  SoftwareWindow window{540, 960, SDL_PIXELFORMAT_RGBA32};
  SDL_Renderer* target = window.sdl;
  TouchMarker marker;
};

TEST_F(Marker, RingsThePressFollowsTheDragAndFadesAfterTheLift) {
  const float r = 0.032f * 960;
  marker.Update({100, 200}, true, 0);
  marker.Update({100, 200}, true, 0.5f);  // settled
  Draw();
  EXPECT_GT(At(100 + r, 200), 200);  // the ring
  EXPECT_EQ(At(100, 200), 0);        // nothing inside it
  EXPECT_EQ(At(100 + 3 * r, 200), 0);

  marker.Update({300, 600}, true, 1 / 60.0f);  // dragged
  Draw();
  EXPECT_GT(At(300, 600 - r), 200);
  EXPECT_EQ(At(100 + r, 200), 0);

  marker.Update({300, 600}, false, 1 / 60.0f);  // lifted: fading where it was lifted
  Draw();
  int lifted = At(300, 600 - r);
  EXPECT_GT(lifted, 150);
  marker.Update({0, 0}, false, TouchMarker::kFadeSeconds / 2);
  Draw();
  EXPECT_LT(At(300, 600 - r), lifted);
  EXPECT_GT(At(300, 600 - r), 0);
  marker.Update({0, 0}, false, TouchMarker::kFadeSeconds);
  EXPECT_FALSE(marker.visible());
  Draw();
  EXPECT_EQ(At(300, 600 - r), 0);
}

TEST_F(Marker, APressShowsWideAndSettlesToItsSize) {
  const float r = 0.032f * 960;
  marker.Update({270, 480}, true, 0);
  Draw();
  EXPECT_GT(At(270 + 1.4f * r, 480), 200);
  EXPECT_LT(At(270 + r, 480), 100);
  marker.Update({270, 480}, true, TouchMarker::kSettleSeconds);
  Draw();
  EXPECT_GT(At(270 + r, 480), 200);
}

}  // namespace
