#pragma once
// Small scene helpers shared by the physics, ui and media tests.
#include <string>
#include <vector>

#include "../support/EngineTest.h"
#include "engine/input/Input.h"
#include "engine/view/Camera.h"
#include "engine/physics/Colliders.h"

namespace physics_test {

// Writes every pointer, contact and focus event of its object into one shared journal,
// as "<object>.<event>[:<other object>]".
class Journal : public engine::Component {
  ICE_COMPONENT(Journal, engine::Component)
 public:
  static std::vector<std::string>& lines();
  void OnPress() override;
  void OnHold() override;
  void OnRelease() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void OnTriggerExit(engine::Collider2D& other) override;
  void OnAppFocus(bool focused) override;
  void Hit() { ++hits; }
  int hits = 0;
  static void Reflect(engine::TypeBuilder<Journal>& t) { t.Op("Hit", &Journal::Hit); }
};

// A fresh world with a 540 x 960 screen, no pointer, an empty journal.
class SceneTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static engine::Object* MakeCamera(engine::Vec3 at = {0, 0, -10});
  // A screen canvas (object "Canvas") on that camera.
  static engine::Object* MakeCanvas();
  // An object at `at` with a box collider of `size` (and a journal).
  static engine::Object* Box(const std::string& name, engine::Vec2 at, engine::Vec2 size = {1, 1},
                             bool trigger = false, bool body = false);
  // Pointer at a world point, through the main camera.
  static void PointerAt(engine::Vec2 world, bool held);
  static void Press(engine::Vec2 world) { PointerAt(world, true); Step(); }
  static void Release(engine::Vec2 world) { PointerAt(world, false); Step(); }
  static std::vector<std::string>& journal() { return Journal::lines(); }
};

}  // namespace physics_test
