/*
 * Drives a pointer over small scenes of world colliders and canvas images and checks which object
 * receives the press, the holds and the release. Objects carry a Journal that writes their calls
 * to one shared list, so a test reads both the receiver and the order of calls from it. Pointer
 * and focus input is taken up by the next frame, which is why tests step after feeding it
 * directly. The target is chosen at the press and kept until the release, wherever the pointer
 * goes meanwhile.
 */
#include <algorithm>

#include "engine/media/SpriteRenderer.h"
#include "engine/routing/Pointer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;
using Lines = std::vector<std::string>;

namespace {

class PointerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    MakeCamera();
  }
  // Box already brings the collider and the Journal; the renderer adds the sorting order that
  // decides between overlapping colliders.
  static Object* Sprite(const std::string& name, Vec2 at, int order) {
    Object* o = Box(name, at);
    o->AddComponent<SpriteRenderer>()->sortingOrder = order;
    return o;
  }
  static Object* MakeCanvas(const std::string& name, int order) {
    Object* c = CreateObject(name);
    c->AddComponent<Canvas>()->sortingOrder = order;
    return c;
  }
  // A screen image of `size` canvas units at canvas point `at`.
  static Object* Picture(Object* canvas, const std::string& name, Vec2 at, Vec2 size = {400, 400}) {
    Object* o = CreateObject(name, canvas);
    o->localPosition = {at.x, at.y, 0};
    o->AddComponent<Image>()->size = size;
    // Without a Journal a press on the image would leave no entry, and Pressed would report a
    // miss.
    o->AddComponent<Journal>();
    return o;
  }
  // Returns the first entry of a full tap, which is the press of whatever was hit, or an empty
  // string when nothing was. The journal is cleared first, so taps in one test do not mix.
  static std::string Pressed(Vec2 world) {
    journal().clear();
    Press(world);
    Release(world);
    return journal().empty() ? "" : journal().front();
  }
};

TEST_F(PointerTest, TheTopmostWorldColliderTakesThePress) {
  // Boxes are one unit wide, so High spans x from -0.2 to 0.8 and Later from -0.8 to 0.2. At 0 all
  // three overlap and the tie at order 5 goes to Later; at 0.7 only High is left.
  Sprite("Low", {0, 0}, 1);
  Sprite("High", {0.3f, 0}, 5);
  Sprite("Later", {-0.3f, 0}, 5);  // same order, later in the scene: drawn on top
  EXPECT_EQ(Pressed({0, 0}), "Later.press");
  EXPECT_EQ(Pressed({0.7f, 0}), "High.press");
  EXPECT_EQ(Pressed({-0.5f, 0.4f}), "Later.press");
  EXPECT_EQ(Pressed({3, 3}), "");
}

TEST_F(PointerTest, ScreenImagesComeBeforeWorldColliders) {
  // Order 100 and a 4 x 4 collider, reaching 2 units from the centre, make this the strongest
  // world rival. It still loses to any image under the pointer.
  Sprite("World", {0, 0}, 100)->GetComponent<BoxCollider2D>()->size = {4, 4};
  Object* low = MakeCanvas("LowCanvas", 0);
  Object* high = MakeCanvas("HighCanvas", 2);
  Object* under = Picture(high, "Under", {0, 0});
  Picture(high, "Over", {150, 0});  // later child: drawn over Under
  // In canvas units this spans x from -700 to 100, Under from -200 to 200 and Over from -50 to
  // 350. At -150 both Under and LowPicture lie below the pointer, and the higher canvas wins.
  Picture(low, "LowPicture", {-300, 0}, {800, 400});
  Object* label = CreateObject("Label", high);
  label->AddComponent<Text>()->size = {2000, 2000};
  Step();
  float k = 10.0f / 1920;  // world units per canvas unit
  EXPECT_EQ(Pressed({0, 0}), "Over.press");
  EXPECT_EQ(Pressed({-150 * k, 0}), "Under.press");
  EXPECT_EQ(Pressed({-500 * k, 0}), "LowPicture.press");
  EXPECT_EQ(Pressed({0, 3}), "");  // text does not catch presses, and no collider is there
  // The same point now falls through to the lower canvas, and once that is disabled too, to the
  // world collider.
  under->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(Pressed({-150 * k, 0}), "LowPicture.press");
  low->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(Pressed({-150 * k, 0}), "World.press");
}

TEST_F(PointerTest, HiddenObjectsAndDisabledCollidersAreSkipped) {
  Sprite("Under", {0, 0}, 0);
  Object* top = Sprite("Top", {0, 0}, 9);
  top->SetActive(false);
  EXPECT_EQ(Pressed({0, 0}), "Under.press");
  top->SetActive(true);
  top->GetComponent<Collider2D>()->SetEnabled(false);
  EXPECT_EQ(Pressed({0, 0}), "Under.press");
  top->GetComponent<Collider2D>()->SetEnabled(true);
  EXPECT_EQ(Pressed({0, 0}), "Top.press");
}

TEST_F(PointerTest, HoldEveryFrameAndReleaseWhereThePressBegan) {
  Object* a = Box("A", {0, 0});
  Box("B", {3, 0});
  Press({0, 0});
  // The hit test is not repeated during a press: A keeps getting holds with its collider off and
  // the pointer elsewhere.
  a->GetComponent<Collider2D>()->SetEnabled(false);
  for (int i = 0; i < 3; ++i) {
    PointerAt({3, static_cast<float>(i)}, true);  // wander over B
    Step();
  }
  Release({3, 0});
  EXPECT_EQ(journal(), (Lines{"A.press", "A.hold", "A.hold", "A.hold", "A.release"}));
  EXPECT_EQ(Pointer::pressed(), nullptr);
}

TEST_F(PointerTest, APressAndReleaseWithinOneFrameIsATap) {
  Box("A", {0, 0});
  // Both changes are fed before one frame. If only the last state counted, the tap would be lost;
  // as it is, no hold comes between press and release.
  PointerAt({0, 0}, true);
  PointerAt({0, 0}, false);
  Step();
  EXPECT_EQ(journal(), (Lines{"A.press", "A.release"}));
}

TEST_F(PointerTest, ARemovedComponentGetsNoFurtherCalls) {
  Object* a = Box("A", {0, 0});
  // Box has added one Journal already, so the press is written twice under the same name. After
  // the removal each call is written once.
  Journal* second = a->AddComponent<Journal>();
  Press({0, 0});
  Destroy(second);
  Step(2);
  Release({0, 0});
  EXPECT_EQ(journal(), (Lines{"A.press", "A.press", "A.hold", "A.hold", "A.release"}));
}

TEST_F(PointerTest, ADestroyedObjectEndsThePress) {
  Object* a = Box("A", {0, 0});
  Press({0, 0});
  Destroy(a);
  Step(2);
  Release({0, 0});
  EXPECT_EQ(journal(), Lines{"A.press"});
  // The press is dropped along with its object, so neither a hold nor a release follows.
  EXPECT_EQ(Pointer::pressed(), nullptr);
}

TEST_F(PointerTest, FocusChangesReachEveryLiveComponent) {
  Box("A", {0, 0});
  Object* hidden = Box("Hidden", {0, 0});
  hidden->SetActive(false);
  Box("Off", {0, 0})->GetComponent<Journal>()->SetEnabled(false);
  // Losing and regaining focus before a single frame must still give both calls, in this order.
  Input::FeedFocus(false);
  Input::FeedFocus(true);
  Step();
  EXPECT_EQ(journal(), (Lines{"A.blur", "A.focus"}));
}

TEST_F(PointerTest, AButtonClicksWhenReleasedOverItself) {
  Object* canvas = MakeCanvas("Canvas", 0);
  Object* target = CreateObject("Target");
  auto* hits = target->AddComponent<Journal>();
  Object* b = Picture(canvas, "Button", {0, 0}, {200, 200});
  auto* button = b->AddComponent<Button>();
  button->onClick.calls.push_back({target, "Hit", {}});
  Step();
  Press({0, 0});
  Release({0, 0});
  EXPECT_EQ(hits->hits, 1);
  Press({0, 0});
  // The button reaches 100 canvas units from its centre, about 0.52 world units, so (2, 2) is well
  // outside.
  Release({2, 2});  // slid off before letting go
  EXPECT_EQ(hits->hits, 1);
  button->interactable = false;
  Press({0, 0});
  Release({0, 0});
  // Calling Click directly is blocked as well, not only the pointer's way to it.
  button->Click();
  EXPECT_EQ(hits->hits, 1);
  button->interactable = true;
  button->Click();
  EXPECT_EQ(hits->hits, 2);
}

}  // namespace
