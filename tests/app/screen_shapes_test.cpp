// Every scene on the screen shapes the game fills, from a tablet's 3:4 (with a banner's strip) to
// a tall phone's 9:21.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/view/Camera.h"
#include "tests/support/GameTest.h"

namespace {

struct Box {
  float left, bottom, right, top;
  bool Meets(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box SpriteBox(const engine::SpriteRenderer& r) {
  const engine::Sprite& s = *r.sprite;
  float hw = s.worldWidth() / 2, hh = s.worldHeight() / 2;
  engine::Affine m = r.gameObject()->WorldMatrix();
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::Vec2 corner : {engine::Vec2{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) {
    engine::Vec2 p = m.Apply(corner);
    b = {std::min(b.left, p.x), std::min(b.bottom, p.y), std::max(b.right, p.x), std::max(b.top, p.y)};
  }
  return b;
}

Box Around(engine::Vec2 centre, engine::Vec2 half) {
  return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

class ScreenShapes : public GameTest {
 protected:
  void TearDown() override {
    engine::Screen::SetSize(540, 960);
    engine::Screen::SetReserved(0, 0);
    GameTest::TearDown();
  }
};

// What a scene parks outside the design area (to fly in later, or waiting for its station) stays
// outside the view of the widest and the tallest screen too, whether it is shown yet or not.
TEST_F(ScreenShapes, WhatEverySceneParksOutOfViewStaysOutOfViewOnEveryShape) {
  ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
  std::vector<std::string> scenes;
  for (const auto& entry : engine::World::Get().buildList()) scenes.push_back(entry.name);
  ASSERT_GE(scenes.size(), 5u);
  struct Shape {
    int w, h;
    float banner;
  };
  const Shape shapes[] = {{600, 800, 84}, {540, 1260, 0}};
  int parked = 0;
  for (const std::string& scene : scenes) {
    ASSERT_TRUE(engine::World::Get().LoadSceneNow(scene)) << scene;
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr) << scene;
    engine::Vec2 eye = cam->gameObject()->position().xy();
    Box design = Around(eye, cam->DesignHalfExtents());
    for (const Shape& shape : shapes) {
      engine::Screen::SetSize(shape.w, shape.h);
      engine::Screen::SetReserved(0, shape.banner);
      Box view = Around(eye, cam->HalfExtents());
      engine::World::Get().ForEachObject([&](engine::Object& o) {
        for (auto* r : o.GetComponents<engine::SpriteRenderer>()) {
          if (!r->sprite) continue;
          Box b = SpriteBox(*r);
          if (b.Meets(design)) continue;
          ++parked;
          EXPECT_FALSE(b.Meets(view)) << scene << ": " << o.name << " shows at the edge of " << shape.w << "x"
                                      << shape.h << " (" << b.left << ", " << b.bottom << ") .. (" << b.right
                                      << ", " << b.top << ")";
        }
      });
    }
  }
  EXPECT_GT(parked, 20);  // the check saw the parked pieces
}

}  // namespace
