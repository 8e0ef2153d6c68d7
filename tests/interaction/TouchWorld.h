#pragma once
// A small world for the touch components: a camera, objects with box colliders, and a pointer
// driven through the engine's own routing (press, hold every frame, release).
#include <string>

#include "engine/input/Input.h"
#include "engine/view/Camera.h"
#include "engine/physics/Colliders.h"
#include "tests/support/GameTest.h"

class TouchWorld : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Input::Reset();
    engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    engine::Camera::main()->gameObject()->localPosition = {0, 0, -10};
  }
  void TearDown() override {
    engine::Input::Reset();
    GameTest::TearDown();
  }

  static engine::Object* Box(const std::string& name, engine::Vec2 at, engine::Vec2 size = {1, 1}) {
    engine::Object* o = engine::CreateObject(name);
    o->localPosition = {at.x, at.y, 0};
    o->AddComponent<engine::BoxCollider2D>()->size = size;
    return o;
  }

  // Each pointer step is one frame in which the engine sees it.
  static void PointerAt(engine::Vec2 world, bool held) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    engine::Input::FeedPointer({s.x, s.y}, held);
    Step();
  }
  static void Press(engine::Vec2 at) { PointerAt(at, true); }
  static void MoveTo(engine::Vec2 at) { PointerAt(at, true); }
  static void Release(engine::Vec2 at) { PointerAt(at, false); }
};
