// A board and the closed lines on it are drawn as one picture: each frame must give exactly the
// pixels the board's copy and each line's own picture give, whatever lines are added, wiped,
// recoloured or moved, and on a board with clear, soft corners as well as an opaque one.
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
constexpr int kSettled = StrokePictures::kSettleFrames + 2;
constexpr int kRecoloured = 8;  // as far as a line's picture may be from the line drawn straight

void Draw(Renderer& renderer, SDL_Renderer* sdl, int frames = 1) {
  for (int i = 0; i < frames; ++i) {
    renderer.DrawFrame();
    SDL_RenderFlush(sdl);
  }
}

// The largest channel difference between the two frames (0: the same pixels).
int Apart(const SoftwareWindow& a, const SoftwareWindow& b) {
  int most = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x)
      for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int(a.At(x, y) >> shift & 255) - int(b.At(x, y) >> shift & 255)));
  return most;
}

// A wavy stroke of `n` points from `from`.
std::vector<Vec3> Wave(Vec2 from, float length, int n) {
  std::vector<Vec3> pts;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / (n - 1);
    pts.push_back({from.x + t * length, from.y + std::sin(t * 9) * 0.3f, 0});
  }
  return pts;
}

// A 300 x 500 board (3 x 5 units); `soft`: rounded corners, clear outside and soft at the edge.
const Sprite* Board(bool soft) {
  auto s = std::make_unique<Sprite>();
  s->key = s->name = soft ? "test/soft_board" : "test/opaque_board";
  s->width = 300, s->height = 500;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 300; ++x) {
      float cx = std::clamp(x + 0.5f, 40.0f, 260.0f), cy = std::clamp(y + 0.5f, 40.0f, 460.0f);
      float out = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - 40;  // past the rounded edge
      uint8_t a = soft ? uint8_t(std::clamp(0.5f - out, 0.0f, 1.0f) * 255) : 255;
      s->rgba.insert(s->rgba.end(), {uint8_t(40 + x / 4), 70, uint8_t(55 + y / 8), a});
    }
  return Assets::Get().AddSprite(std::move(s));
}
}  // namespace

class FlattenedLinesTest : public EngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    World::Get().Reset();
    Object* camera = CreateObject("Main Camera");
    camera->localPosition = {0, 0, -10};
    camera->AddComponent<Camera>()->background = {0.3f, 0.6f, 0.9f, 1};
    auto* board = CreateObject("Board")->AddComponent<SpriteRenderer>();
    board->sprite = Board(GetParam());
    board->sortingOrder = 1;
    board_ = board->gameObject();
  }
  static LineRenderer* Chalk(std::vector<Vec3> pts, Color color = {0.957f, 0.945f, 0.91f, 1}) {
    auto* l = CreateObject("Chalk")->AddComponent<LineRenderer>();
    l->color = color;
    l->startWidth = 0.09f, l->endWidth = 0.07f;
    l->sortingOrder = 2;
    l->positions = std::move(pts);
    return l;
  }
  // The same world drawn by a fresh window, before any line settles onto the board.
  static void Unflattened(SoftwareWindow& shot) {
    Renderer fresh(shot.sdl);
    Draw(fresh, shot.sdl, 3);
    ASSERT_EQ(fresh.flattened()->heldLines(), 0);
  }
  int AgainstUnflattened(const SoftwareWindow& window) {
    SoftwareWindow shot;
    Unflattened(shot);
    return Apart(window, shot);
  }
  Object* board_ = nullptr;
};

TEST_P(FlattenedLinesTest, SettledLinesOnTheBoardJoinItsPictureWithTheSamePixels) {
  Chalk(Wave({-1.2f, 1.5f}, 2.2f, 60));
  Chalk(Wave({0.8f, 0.2f}, 1.4f, 30));                             // over the board's right edge
  Chalk(Wave({0.3f, 0.0f}, 0.6f, 20), {0.9f, 0.3f, 0.2f, 0.6f});    // meets the one above: stays out
  LineRenderer* blue = Chalk(Wave({-1.2f, -1.5f}, 2.0f, 50), {0.2f, 0.4f, 0.9f, 0.7f});  // translucent
  SoftwareWindow window;
  Renderer renderer(window.sdl);
  Draw(renderer, window.sdl, kSettled);
  ASSERT_NE(renderer.flattened(), nullptr);
  EXPECT_EQ(renderer.flattened()->heldLines(), 2);
  EXPECT_EQ(AgainstUnflattened(window), 0);

  // A line drawn later settles onto the picture alone, without making it again.
  long rebuilds = renderer.flattened()->rebuilds();
  LineRenderer* late = Chalk(Wave({-1.2f, -0.7f}, 1.2f, 40));
  Draw(renderer, window.sdl, kSettled);
  EXPECT_EQ(renderer.flattened()->heldLines(), 3);
  EXPECT_EQ(renderer.flattened()->rebuilds(), rebuilds);
  EXPECT_EQ(AgainstUnflattened(window), 0);

  // The board slides under the lines: while it moves it holds none and is not made again each
  // frame; once it stays, they join it again.
  rebuilds = renderer.flattened()->rebuilds();
  for (int i = 1; i <= 4; ++i) {
    board_->localPosition = {0.015f * i, -0.016f * i, 0};
    Draw(renderer, window.sdl);
    EXPECT_EQ(renderer.flattened()->heldLines(), 0);
  }
  EXPECT_EQ(AgainstUnflattened(window), 0);
  EXPECT_EQ(renderer.flattened()->rebuilds(), rebuilds);
  Draw(renderer, window.sdl, kSettled);
  EXPECT_EQ(renderer.flattened()->heldLines(), 3);
  EXPECT_EQ(AgainstUnflattened(window), 0);

  // Recoloured (as a wipe fades them into the board): their pictures take the new colour without
  // being drawn again, at once and once they settle again. Drawn afresh, the rims' colour would
  // round a little off the line's own where SDL blends them onto the clear picture (5 apart here).
  long whole = renderer.strokes()->wholeDraws();
  late->color = {0.3f, 0.9f, 0.4f, 1};
  blue->color = {0.8f, 0.7f, 0.1f, 0.7f};
  Draw(renderer, window.sdl);
  EXPECT_EQ(renderer.strokes()->wholeDraws(), whole);
  EXPECT_LE(AgainstUnflattened(window), kRecoloured);
  Draw(renderer, window.sdl, kSettled);
  EXPECT_EQ(renderer.flattened()->heldLines(), 3);
  EXPECT_LE(AgainstUnflattened(window), kRecoloured);
}

TEST_P(FlattenedLinesTest, AWipedBoardShowsNoOldLine) {
  LineRenderer* a = Chalk(Wave({-1.2f, 1.5f}, 2.2f, 60));
  LineRenderer* b = Chalk(Wave({-1.2f, -1.5f}, 2.0f, 50));
  SoftwareWindow window;
  Renderer renderer(window.sdl);
  Draw(renderer, window.sdl, kSettled);
  EXPECT_EQ(renderer.flattened()->heldLines(), 2);

  Destroy(a->gameObject());
  Draw(renderer, window.sdl);
  EXPECT_EQ(renderer.flattened()->heldLines(), 1);
  EXPECT_EQ(AgainstUnflattened(window), 0);

  b->positions.clear();  // a line emptied in place
  Draw(renderer, window.sdl);
  EXPECT_EQ(renderer.flattened()->heldLines(), 0);
  EXPECT_EQ(AgainstUnflattened(window), 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, FlattenedLinesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SoftCorners" : "Opaque"; });
