#pragma once
#include <string>

#include "engine/core/Component.h"

namespace icestand {

// A world control: a press invokes methodName on targetObject, with parameterInt unless it is -1.
class MyButton : public engine::Component {
  ICE_COMPONENT(MyButton, engine::Component)
 public:
  engine::Ref<engine::Object> targetObject;
  std::string methodName;
  int parameterInt = -1;

  void OnPress() override;
  // A short pulse of the control: up to 1.1, back to 1 after 0.2 s.
  engine::Sequence ScaleAnim();

  static void Reflect(engine::TypeBuilder<MyButton>& t) {
    t.Field("targetObject", &MyButton::targetObject)
        .Field("methodName", &MyButton::methodName)
        .Field("parameterInt", &MyButton::parameterInt);
  }
};

}  // namespace icestand
