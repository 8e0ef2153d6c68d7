#pragma once
#include "engine/core/Component.h"
#include "engine/core/Wiring.h"
#include "engine/ui/Image.h"

namespace engine {

// A screen button on an object with an Image: a press and release on it runs `onClick`.
// While not `interactable` it stays visible (dimmed) but takes no clicks.
class Button : public Component {
  ICE_COMPONENT(Button, Component)
 public:
  bool interactable = true;
  Wiring onClick;
  void OnPress() override;
  void OnRelease() override;
  void Click();  // as if pressed and released (pointer routing, tests)
  void CancelPress() { pressed_ = false; }  // the press in progress ends without a click (a drag took it)
  bool pressed() const { return pressed_; }

  static void Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick).Op("Click", &Button::Click);
  }

 private:
  bool pressed_ = false;
};

// Makes wired buttons pressable or not, without hiding them; a missing one throws GameError.
void SetInteractable(Object* button, bool interactable);
void SetInteractable(const Slots<Ref<Object>>& buttons, bool interactable);

// A horizontal slider over its object's Image width: dragging sets `value` in
// [minValue, maxValue]; each change runs `onValueChanged` with the new value. A press on the
// handle grabs it where it is (the value moves only with the drag); a press elsewhere on the
// track brings the handle there.
class Slider : public Component {
  ICE_COMPONENT(Slider, Component)
 public:
  float value = 0, minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<Object> handle;  // moved along the slider's width
  Ref<Image> fill;     // its fill amount follows the value
  Wiring onValueChanged;
  void SetValue(float v);
  void Start() override;  // shows the editor-set value
  void OnPress() override;
  void OnHold() override;

  static void Reflect(TypeBuilder<Slider>& t) {
    t.Field("value", &Slider::value).Field("minValue", &Slider::minValue).Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers).Field("interactable", &Slider::interactable)
        .Field("handle", &Slider::handle).Field("fill", &Slider::fill)
        .Field("onValueChanged", &Slider::onValueChanged).Op("SetValue", &Slider::SetValue);
  }

 private:
  void FollowPointer();
  float PointerX() const;  // the pointer along the track, in the slider's own space
  float grab_ = 0;         // the pointer's offset from the handle's centre while it is held
  void Show();  // handle and fill at the current value
  float width() const;
};

}  // namespace engine
