/*
 * Implements the scene helpers: a component that logs input, contact and focus events, and a
 * fixture that builds cameras, canvases and boxes. Events from all Journal components end up in
 * one list, in the order they happen. Input and screen size are global, so the fixture resets them
 * on both sides of a test.
 */
#include "physics_scene.h"

#include "engine/ui/Canvas.h"

using namespace engine;

namespace physics_test {

ICE_REGISTER(Journal)

std::vector<std::string>& Journal::lines() {
  // Created on first use and then kept for the whole run, so it has to be cleared between tests.
  static std::vector<std::string> l;
  return l;
}
void Journal::OnPress() { lines().push_back(name() + ".press"); }
void Journal::OnHold() { lines().push_back(name() + ".hold"); }
void Journal::OnRelease() { lines().push_back(name() + ".release"); }
void Journal::OnTriggerEnter(Collider2D& other) { lines().push_back(name() + ".enter:" + other.name()); }
void Journal::OnTriggerExit(Collider2D& other) { lines().push_back(name() + ".exit:" + other.name()); }
void Journal::OnAppFocus(bool focused) { lines().push_back(name() + (focused ? ".focus" : ".blur")); }

void SceneTest::SetUp() {
  EngineTest::SetUp();
  Input::Reset();
  Screen::SetSize(540, 960);
  journal().clear();
}

void SceneTest::TearDown() {
  // The world is taken down first; input and screen go back to their defaults after that.
  EngineTest::TearDown();
  Input::Reset();
  Screen::SetSize(540, 960);
}

Object* SceneTest::MakeCamera(Vec3 at) {
  Object* cam = CreateObject("Main Camera");
  cam->localPosition = at;
  cam->AddComponent<Camera>();
  return cam;
}

Object* SceneTest::MakeCanvas() {
  Object* canvas = CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  return canvas;
}

Object* SceneTest::Box(const std::string& name, Vec2 at, Vec2 size, bool trigger, bool body) {
  Object* o = CreateObject(name);
  o->localPosition = {at.x, at.y, 0};
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  // Without a body the box can still take part in a contact, provided its partner has one.
  if (body) o->AddComponent<Rigidbody2D>();
  o->AddComponent<Journal>();
  return o;
}

void SceneTest::PointerAt(Vec2 world, bool held) {
  // Needs a main camera in the scene. Converting to screen coordinates lets tests name world
  // points while the input still arrives as a real pointer would.
  Vec3 s = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
  Input::FeedPointer({s.x, s.y}, held);
}

}  // namespace physics_test
