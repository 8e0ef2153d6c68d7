#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenAnchor.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// A canvas (192 canvas units a world unit) with a control anchored to the top left corner, at
// the design's (-455, 850), and a backdrop that covers the design area.
class AnchorTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    MakeCamera();
    Object* canvas = MakeCanvas();
    home = CreateObject("Home", canvas);
    home->localPosition = {-455, 850, 0};
    home->AddComponent<Image>()->size = {170, 170};
    home->AddComponent<ScreenAnchor>()->edge = ScreenEdge::TopLeft;
    shade = CreateObject("Shade", canvas);
    shade->AddComponent<Image>()->size = {1080, 1920};
    shade->AddComponent<ScreenAnchor>()->edge = ScreenEdge::Cover;
    World::Get().Step(0.016f);
  }
  void TearDown() override {
    Screen::SetSafeInsets({});
    SceneTest::TearDown();
  }
  void Resize(int w, int h) {
    Screen::SetSize(w, h);
    World::Get().Step(0.016f);
  }
  Object* home = nullptr;
  Object* shade = nullptr;
};

TEST_F(AnchorTest, ControlFollowsItsCornerAndTheSafeAreaAndComesBack) {
  struct Case {
    int w, h;
    Screen::Insets insets;
    float x, y;      // canvas units
    float cover;     // the backdrop's scale over the canvas's
  };
  const Case cases[] = {
      {540, 960, {}, -455, 850, 1},
      {600, 800, {}, -455 - 180, 850, 3.75f / 2.8125f},      // 3:4: 0.9375 units more each side
      {540, 1260, {}, -455, 850 + 300, 6.5625f / 5},         // 9:21: 1.5625 units more above
      {540, 1260, {96, 0, 40, 48}, -455 + 96, 850 + 300 - 192, 6.5625f / 5},  // a notch: 1 unit down
      {540, 960, {}, -455, 850, 1},                          // and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " inset top " << c.insets.top);
    Screen::SetSafeInsets(c.insets);
    Resize(c.w, c.h);
    EXPECT_NEAR(home->localPosition.x, c.x, 0.05f);
    EXPECT_NEAR(home->localPosition.y, c.y, 0.05f);
    EXPECT_NEAR(shade->localScale.x, c.cover, 1e-4f);
    EXPECT_NEAR(shade->localScale.y, c.cover, 1e-4f);
  }
}

// The control stays where a hand moved it, plus the margin of the screen it is on.
TEST_F(AnchorTest, AMoveOfItsOwnKeepsTheMargin) {
  Resize(540, 1260);
  home->localPosition.x += 20;
  Resize(540, 960);
  EXPECT_NEAR(home->localPosition.x, -435, 0.05f);
  EXPECT_NEAR(home->localPosition.y, 850, 0.05f);
}

}  // namespace
