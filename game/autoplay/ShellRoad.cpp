// The road outside the stations: the splash, the menu's Play and the loading screen.
#include "engine/core/World.h"
#include "game/app/A_mainMenu.h"
#include "game/app/LoadingManager.h"
#include "game/autoplay/Bot.h"
#include "game/autoplay/Controls.h"

namespace icestand::autoplay {

Bot::Step Bot::Splash() { return Wait("splash", "the main menu"); }

// If no shown control calls Play, the menu's first button is used. It must have come to rest, have
// an enabled collider and be on screen before it is pressed.
Bot::Step Bot::Menu() {
  engine::Object* play = ControlCalling(A_mainMenu::instance->gameObject(), "Play");
  if (!play) play = A_mainMenu::instance->buttons[0];
  if (!Resting(play, 1.0) || !ColliderOn(play) || !OnScreen(Centre(play))) return Wait("menu", "the Play control");
  Shoot("02-menu");
  return Tap("menu", "a press on Play", play, [this] { StartOrder(); });
}

Bot::Step Bot::Loading() {
  // The loader or its slider may be absent, which costs only the picture; this step presses
  // nothing.
  LoadingManager* loading = fixed_.loading.get();
  if (loading && loading->slider && loading->slider->fillAmount >= 0.6f) Shoot("03-loading");
  return Wait("loading", "the next scene");
}

}  // namespace icestand::autoplay
