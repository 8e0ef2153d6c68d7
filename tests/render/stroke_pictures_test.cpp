// A window on SDL's software renderer draws lines from pictures of themselves: a closed line from
// a picture drawn once, the growing one by adding its new segments. Each frame must match the
// lines drawn straight (a screenshot), within SDL's blend rounding: a picture blends each rim
// into a clear picture and then onto the output, where the straight drawing blends it onto the
// output at once, so where many rims overlap a channel may round up to 8 apart.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/media/Animator.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/view/Camera.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/SoftwareWindow.h"

using namespace engine;

namespace {
constexpr int kRounding = 8;

// The largest channel difference between the two frames, and how many pixels differ at all.
std::pair<int, int> Difference(const SoftwareWindow& a, const SoftwareWindow& b) {
  int most = 0, differ = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      uint32_t p = a.At(x, y), q = b.At(x, y);
      int d = 0;
      for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int(p >> shift & 255) - int(q >> shift & 255)));
      most = std::max(most, d);
      differ += d > 0;
    }
  return {most, differ};
}

void Draw(Renderer& renderer, SDL_Renderer* sdl) {
  renderer.DrawFrame();
  SDL_RenderFlush(sdl);
}

// A scribble: a loop that crosses itself, with sharp turns, `n` points from `from`.
std::vector<Vec3> Scribble(Vec2 from, int n) {
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i) {
    float t = i * 0.15f;
    pts.push_back({from.x + std::sin(t * 1.7f) * 1.2f + t * 0.05f, from.y + std::cos(t * 2.3f) * 0.9f, 0});
  }
  return pts;
}
}  // namespace

class StrokePicturesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    World::Get().Reset();
    camera_ = CreateObject("Main Camera");
    camera_->localPosition = {0, 0, -10};
    camera_->AddComponent<Camera>()->background = {0.3f, 0.6f, 0.9f, 1};
    auto* board = CreateObject("Board")->AddComponent<SpriteRenderer>();
    board->sprite = Board();
    board->sortingOrder = 1;
  }
  static const Sprite* Board() {
    auto s = std::make_unique<Sprite>();
    s->key = s->name = "test/board";
    s->width = 300, s->height = 500;
    for (int y = 0; y < 500; ++y)
      for (int x = 0; x < 300; ++x) s->rgba.insert(s->rgba.end(), {uint8_t(40 + x / 4), 70, uint8_t(55 + y / 8), 255});
    return Assets::Get().AddSprite(std::move(s));
  }
  static LineRenderer* Chalk(std::vector<Vec3> pts, Color color = {0.957f, 0.945f, 0.91f, 1}) {
    auto* l = CreateObject("Chalk")->AddComponent<LineRenderer>();
    l->color = color;
    l->startWidth = 0.09f, l->endWidth = 0.07f;
    l->sortingOrder = 2;
    l->positions = std::move(pts);
    return l;
  }
  // The frame the window drew against the same world drawn straight.
  std::pair<int, int> AgainstStraight(const SoftwareWindow& window) {
    SoftwareWindow shot;
    Renderer once(shot.sdl, TextureCache::Life::OneFrame);
    Draw(once, shot.sdl);
    return Difference(window, shot);
  }
  Object* camera_ = nullptr;
};

TEST_F(StrokePicturesTest, ClosedLinesAreDrawnOnceAndLookAsDrawnStraight) {
  Chalk(Scribble({-1, 1}, 120));
  Chalk(Scribble({-3.2f, -2}, 80));  // across the output's left edge
  // Translucent: it darkens where it crosses.
  LineRenderer* red = Chalk(Scribble({0.5f, -1}, 90), {0.9f, 0.3f, 0.2f, 0.6f});
  SoftwareWindow window;
  Renderer renderer(window.sdl);
  for (int i = 0; i < 4; ++i) Draw(renderer, window.sdl);
  ASSERT_NE(renderer.strokes(), nullptr);
  EXPECT_EQ(renderer.strokes()->pictures(), 3);
  EXPECT_EQ(renderer.strokes()->wholeDraws(), 3);
  EXPECT_LE(AgainstStraight(window).first, kRounding);

  // The view moves: each picture is drawn afresh, once, and still matches.
  camera_->localPosition = {0.4f, -0.3f, -10};
  for (int i = 0; i < 3; ++i) Draw(renderer, window.sdl);
  EXPECT_EQ(renderer.strokes()->wholeDraws(), 6);
  EXPECT_LE(AgainstStraight(window).first, kRounding);

  // Another colour of the same alpha is written over the picture, not drawn again.
  red->color = {0.2f, 0.5f, 0.9f, 0.6f};
  Draw(renderer, window.sdl);
  EXPECT_EQ(renderer.strokes()->wholeDraws(), 6);
  EXPECT_LE(AgainstStraight(window).first, kRounding);
}

TEST_F(StrokePicturesTest, TheLineBeingDrawnGrowsByItsNewSegmentsAndIsDrawnWholeOnceItStops) {
  std::vector<Vec3> all = Scribble({-1.5f, 0}, 200);
  LineRenderer* line = Chalk({all[0], all[1]});
  SoftwareWindow window;
  Renderer renderer(window.sdl);
  Draw(renderer, window.sdl);
  for (size_t n = 3; n <= all.size(); ++n) {
    line->positions.push_back(all[n - 1]);
    Draw(renderer, window.sdl);
  }
  // It grew mostly segment by segment (a few whole draws as it outgrew its picture).
  long grown = renderer.strokes()->wholeDraws();
  EXPECT_LE(grown, 12);

  // It stops: one whole draw gives the whole line's taper, the same as drawn straight.
  Draw(renderer, window.sdl);
  Draw(renderer, window.sdl);
  EXPECT_EQ(renderer.strokes()->wholeDraws(), grown + 1);
  EXPECT_LE(AgainstStraight(window).first, kRounding);

  // A line drawn anew (same object, other points) and one that goes.
  line->positions = Scribble({1, 2}, 40);
  Draw(renderer, window.sdl);
  EXPECT_LE(AgainstStraight(window).first, kRounding);
  line->gameObject()->SetActive(false);
  Draw(renderer, window.sdl);
  EXPECT_EQ(renderer.strokes()->pictures(), 0);
  EXPECT_LE(AgainstStraight(window).first, 0);
}
