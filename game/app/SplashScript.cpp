#include "game/app/SplashScript.h"

#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/services/App.h"
#include "game/ads/ConsentManager.h"

namespace icestand {

ICE_REGISTER(SplashScript)

namespace {
// The age consent dialog is a root of this scene: loading on would take it away unanswered.
bool ConsentPending() { return engine::World::Get().AnyActive<ConsentManager>(); }

}  // namespace

engine::Sequence SplashScript::LoadWhenConsentGiven() {
  co_await engine::WaitUntil([] { return !ConsentPending(); });
  engine::World::Get().LoadScene("mainMenu");
}

void SplashScript::Start() {
  engine::Input::SetMultiTouch(false);
  engine::App::SetScreenSleep(false);
  Invoke("LoadMainmenu", 3.0f);
}

void SplashScript::LoadMainmenu() {
  if (ConsentPending()) {
    StartSequence(LoadWhenConsentGiven());
    return;
  }
  engine::World::Get().LoadScene("mainMenu");
}

}  // namespace icestand
