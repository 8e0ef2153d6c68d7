#include "engine/core/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

class Listener : public Component {
  ICE_COMPONENT(Listener, Component)
 public:
  std::vector<float> values;
  void Changed(float v) { values.push_back(v); }
  static void Reflect(TypeBuilder<Listener>& t) { t.Op("Changed", &Listener::Changed); }
};
ICE_REGISTER(Listener)

class SliderTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    MakeCamera();
    Object* canvas = MakeCanvas();
    Object* track = CreateObject("Slider", canvas);
    track->AddComponent<Image>()->size = {800, 60};
    Object* handleObject = CreateObject("Handle", track);
    handleObject->localPosition = {0, 5, 0};
    Object* fillObject = CreateObject("Fill", track);
    slider = track->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->handle = handleObject;
    slider->fill = fillObject->AddComponent<Image>();
    slider->fill->raycastTarget = false;
    listener = CreateObject("Listener")->AddComponent<Listener>();
    slider->onValueChanged.calls.push_back({listener->gameObject(), "Changed", {}});
    Step();
  }
  Slider* slider = nullptr;
  Listener* listener = nullptr;
};

TEST_F(SliderTest, SetValueClampsRoundsAndShowsTheValue) {
  struct Case {
    bool whole;
    float in, value, fill, handleX;
  };
  const Case cases[] = {
      {false, 2.5f, 2.5f, 0.25f, -200}, {false, -3, 0, 0, -400}, {false, 42, 10, 1, 400}, {true, 7.4f, 7, 0.7f, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(slider->value, c.value);
    EXPECT_FLOAT_EQ(slider->fill->fillAmount, c.fill);
    EXPECT_NEAR(slider->handle->localPosition.x, c.handleX, 1e-3);
    EXPECT_NEAR(slider->handle->localPosition.y, 5, 1e-3);
  }
  EXPECT_EQ(listener->values, (std::vector<float>{2.5f, 0, 10, 7}));
  slider->SetValue(7);  // no change, no call
  EXPECT_EQ(listener->values.size(), 4u);
}

TEST_F(SliderTest, DraggingFollowsThePointerAlongTheTrack) {
  float k = 10.0f / 1920;
  Press({-200 * k, 0});
  EXPECT_NEAR(slider->value, 2.5f, 1e-3);
  PointerAt({5, 0}, true);  // beyond the end
  Step();
  EXPECT_FLOAT_EQ(slider->value, 10);
  Release({5, 0});
  slider->interactable = false;
  Press({0, 0});
  EXPECT_FLOAT_EQ(slider->value, 10);
}

}  // namespace

// A press anywhere on the handle grabs it where it rests, at the track's very end too (outside the
// track itself, inside its padded press area): the value moves only as far as the drag does.
TEST_F(SliderTest, APressOnTheHandleGrabsItWithoutAJump) {
  float k = 10.0f / 1920;
  Image* track = slider->GetComponent<Image>();
  track->raycastPadding = {65, 35};
  Image* knob = slider->handle->AddComponent<Image>();
  knob->size = {130, 130};
  knob->raycastTarget = false;
  struct Case { float value, pressX, dragTo, after; } cases[] = {
      {0, -445, -345, 1.25f},  // at 0, on the knob's outer edge, beyond the track's end
      {5, 50, 150, 6.25f},     // mid-track, on the knob's right side
      {10, 380, 300, 9.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    slider->SetValue(c.value);
    Step();
    Press({c.pressX * k, 0});
    EXPECT_NEAR(slider->value, c.value, 1e-3);
    PointerAt({c.dragTo * k, 0}, true);
    Step();
    EXPECT_NEAR(slider->value, c.after, 1e-3);
    Release({c.dragTo * k, 0});
  }
  Press({-300 * k, 0});  // the track away from the knob: the knob comes to the press
  EXPECT_NEAR(slider->value, 1.25f, 1e-3);
}
