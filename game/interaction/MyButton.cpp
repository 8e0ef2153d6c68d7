/*
 * A press sends the message unless the ads panel is open; -1 means no argument, so -1 itself
 * cannot be passed.
 */
#include "game/interaction/MyButton.h"

#include "engine/core/World.h"
#include "game/ads/AdsPanelOpen.h"

namespace icestand {

ICE_REGISTER(MyButton)

void MyButton::OnPress() {
  if (AdsPanelOpen::IsAdsPanelOpen) return;
  if (parameterInt == -1) engine::SendMessage(targetObject.get(), methodName);
  else engine::SendMessage(targetObject.get(), methodName, engine::Arg::Int(parameterInt));
}

engine::Sequence MyButton::ScaleAnim() {
  gameObject()->localScale = {1.1f, 1.1f, 1};
  co_await engine::Wait(0.2f);
  // Ends at exactly 1, whatever the scale was before.
  gameObject()->localScale = {1, 1, 1};
}

}  // namespace icestand
