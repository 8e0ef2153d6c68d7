// Where two frames of draw calls can differ: every pixel a changed call reaches, before or after,
// and nothing that only unchanged calls draw.
#include "engine/render/ChangedArea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using engine::Batch;
using engine::ChangedArea;

namespace {
constexpr int kW = 400, kH = 800;

SDL_Texture* Texture(std::uintptr_t n) { return reinterpret_cast<SDL_Texture*>(n * 64); }

Batch::Call Quad(SDL_Texture* texture, float x, float y, float w, float h, SDL_Color c = {255, 255, 255, 255},
                 std::optional<SDL_Rect> clip = std::nullopt) {
  Batch::Call call{texture, clip, {}, {0, 1, 2, 0, 2, 3}};
  call.vertices = {{{x, y}, c, {0, 0}}, {{x + w, y}, c, {1, 0}}, {{x + w, y + h}, c, {1, 1}}, {{x, y + h}, c, {0, 1}}};
  return call;
}

bool Covered(const std::vector<SDL_Rect>& rects, int x, int y) {
  SDL_Point p{x, y};
  for (const SDL_Rect& r : rects)
    if (SDL_PointInRect(&p, &r)) return true;
  return false;
}
// Every pixel of the rectangle lies in one of the rectangles.
bool CoversAll(const std::vector<SDL_Rect>& rects, SDL_Rect area) {
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x)
      if (!Covered(rects, x, y)) return false;
  return true;
}
bool CoversAny(const std::vector<SDL_Rect>& rects, SDL_Rect area) {
  for (const SDL_Rect& r : rects)
    if (SDL_HasIntersection(&r, &area)) return true;
  return false;
}
}  // namespace

TEST(ChangedArea, SameFramesChangeNothing) {
  std::vector<Batch::Call> frame{Quad(Texture(1), 0, 0, kW, kH), Quad(Texture(2), 10.5f, 20.25f, 50, 60),
                                 Quad(nullptr, 100, 100, 30, 30, {10, 20, 30, 128}, SDL_Rect{90, 90, 20, 20})};
  EXPECT_TRUE(ChangedArea(frame, frame, kW, kH).empty());
  EXPECT_TRUE(ChangedArea({}, {}, kW, kH).empty());
}

// One call changes among unchanged ones (a full-screen background under them all, another
// sprite far away): the area holds where it was and where it is, and leaves the far sprite out.
TEST(ChangedArea, HoldsWhereAChangedCallWasAndIsAndNotTheRest) {
  const auto background = Quad(Texture(1), -50, -20, kW + 100, kH + 40);
  const auto far = Quad(Texture(3), 300, 700, 40, 40);
  const auto sprite = Quad(Texture(2), 100.4f, 100.6f, 50, 50);
  struct Case {
    std::string what;
    std::vector<Batch::Call> now;
    std::vector<SDL_Rect> changed;  // wholly in the area
  } cases[] = {
      {"moved", {background, Quad(Texture(2), 180, 300, 50, 50), far}, {{100, 100, 51, 51}, {180, 300, 50, 50}}},
      {"tinted", {background, Quad(Texture(2), 100.4f, 100.6f, 50, 50, {255, 0, 0, 255}), far}, {{100, 100, 51, 51}}},
      {"another texture", {background, Quad(Texture(4), 100.4f, 100.6f, 50, 50), far}, {{100, 100, 51, 51}}},
      {"gone", {background, far}, {{100, 100, 51, 51}}},
      {"new one too", {background, sprite, Quad(Texture(5), 20, 400, 30, 30), far}, {{20, 400, 30, 30}}},
      {"drawn after the far one", {background, far, sprite}, {{100, 100, 51, 51}}},
  };
  const std::vector<Batch::Call> before{background, sprite, far};
  for (const Case& c : cases) {
    auto area = ChangedArea(before, c.now, kW, kH);
    for (const SDL_Rect& r : c.changed) EXPECT_TRUE(CoversAll(area, r)) << c.what;
    EXPECT_FALSE(CoversAny(area, {300, 700, 40, 40})) << c.what << ": the far sprite is left alone";
    EXPECT_FALSE(Covered(area, 5, 795)) << c.what << ": the background elsewhere is left alone";
  }
}

// Two overlapping sprites that swap their order differ where they overlap.
TEST(ChangedArea, SwappedOverlappingCallsChangeWhereTheyOverlap) {
  auto a = Quad(Texture(1), 100, 100, 60, 60), b = Quad(Texture(2), 130, 130, 60, 60);
  auto area = ChangedArea({a, b}, {b, a}, kW, kH);
  EXPECT_TRUE(CoversAll(area, {130, 130, 30, 30}));
}

// A clipped call reaches only inside its clip, and nothing leaves the output.
TEST(ChangedArea, StaysInsideTheClipAndTheOutput) {
  SDL_Rect clip{50, 50, 40, 40};
  auto area = ChangedArea({Quad(Texture(1), 0, 0, 200, 200, {255, 255, 255, 255}, clip)},
                          {Quad(Texture(1), 10, 10, 200, 200, {255, 255, 255, 255}, clip)}, kW, kH);
  ASSERT_FALSE(area.empty());
  for (const SDL_Rect& r : area) {
    SDL_Rect inside;
    ASSERT_TRUE(SDL_IntersectRect(&r, &clip, &inside));
    EXPECT_TRUE(SDL_RectEquals(&inside, &r));
  }
  area = ChangedArea({}, {Quad(Texture(1), -100, kH - 10, 200, 300)}, kW, kH);
  ASSERT_EQ(area.size(), 1u);
  EXPECT_TRUE(CoversAll(area, {0, kH - 10, 100, 10}));
  EXPECT_GE(area[0].x, 0);
  EXPECT_LE(area[0].y + area[0].h, kH);
}

// Many small changes scattered over the screen come as at most the number asked for, still
// holding every one.
TEST(ChangedArea, MergesManyChangesIntoAFewRectangles) {
  std::vector<Batch::Call> before, now;
  for (int i = 0; i < 12; ++i) {
    before.push_back(Quad(Texture(10 + i), 20.0f + (i % 4) * 90, 30.0f + (i / 4) * 250, 10, 10));
    now.push_back(Quad(Texture(10 + i), 25.0f + (i % 4) * 90, 30.0f + (i / 4) * 250, 10, 10));
  }
  auto area = ChangedArea(before, now, kW, kH, 3);
  EXPECT_LE(area.size(), 3u);
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(CoversAll(area, {20 + (i % 4) * 90, 30 + (i / 4) * 250, 15, 10})) << i;
}
