#include <array>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenStrip.h"
#include "engine/view/Camera.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// A banner of the game's own on a canvas (1080 x 170 canvas units, placed inside the design area
// as a scene file would): shown, it takes a strip at the bottom edge and sits in it.
class StripTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    MakeCamera();
    Object* canvas = MakeCanvas();
    banner = CreateObject("Banner", canvas);
    banner->localPosition = {0, -875, 0};
    banner->AddComponent<Image>()->size = {1080, 170};
    banner->AddComponent<ScreenStrip>();
    banner->SetActive(false);
    World::Get().Step(0.016f);
  }
  void TearDown() override {
    Screen::SetSafeInsets({});
    Screen::ClearReserved();
    SceneTest::TearDown();
  }
  void Frame() { World::Get().Step(0.016f); }
  // The banner's rectangle on the screen (pixels, origin bottom left): bottom, top, width.
  std::array<float, 3> OnScreen() const {
    Camera* cam = Camera::main();
    Vec3 c = banner->position(), s = banner->lossyScale();
    Vec3 lo = cam->WorldToScreenPoint({c.x - 540 * s.x, c.y - 85 * s.y, 0});
    Vec3 hi = cam->WorldToScreenPoint({c.x + 540 * s.x, c.y + 85 * s.y, 0});
    return {lo.y, hi.y, hi.x - lo.x};
  }
  Object* banner = nullptr;
};

TEST_F(StripTest, ShownItTakesAStripAtTheBottomEdgeAndSitsInIt) {
  struct Case {
    int w, h;
    float insetBottom;
  };
  for (const Case& c : {Case{540, 960, 0}, Case{540, 1260, 0}, Case{600, 800, 0}, Case{1170, 2532, 102}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " inset " << c.insetBottom);
    Screen::SetSize(c.w, c.h);
    Screen::SetSafeInsets({0, 0, c.insetBottom, 0});
    banner->SetActive(true);
    Frame();
    float strip = c.w * 170.0f / 1080.0f;
    EXPECT_FLOAT_EQ(Screen::reservedBottom(), strip + c.insetBottom);
    float vx, vy, vw, vh;
    Camera::main()->Viewport(vx, vy, vw, vh);
    EXPECT_GE(vy, strip + c.insetBottom - 0.01f);  // the game's view stands clear of it
    auto [bottom, top, width] = OnScreen();
    EXPECT_NEAR(bottom, c.insetBottom, 0.5f);
    EXPECT_NEAR(top, c.insetBottom + strip, 0.5f);
    EXPECT_NEAR(width, c.w, 0.5f);
    banner->SetActive(false);
    Frame();
    EXPECT_EQ(Screen::reservedBottom(), 0);  // hidden, the view has the screen back
  }
}

// Another holder's strip (an ad network's banner) and the game's own: the view clears the
// taller, and one going leaves the other's.
TEST_F(StripTest, BesideAnotherHoldersStripTheTallerHolds) {
  const int network = 0;
  banner->SetActive(true);
  Frame();
  float own = Screen::reservedBottom();
  Screen::SetReserved(0, own + 40, &network);
  EXPECT_FLOAT_EQ(Screen::reservedBottom(), own + 40);
  Screen::SetReserved(0, 0, &network);
  EXPECT_FLOAT_EQ(Screen::reservedBottom(), own);
  Screen::SetReserved(0, 30, &network);
  banner->SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(Screen::reservedBottom(), 30);
}

}  // namespace
