#include "game/app/SplashScript.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/services/App.h"

namespace icestand {

ICE_REGISTER(SplashScript)

void SplashScript::Start() {
  engine::Input::SetMultiTouch(false);
  engine::App::SetScreenSleep(false);
  Invoke("LoadMainmenu", 3.0f);
}

void SplashScript::LoadMainmenu() { engine::World::Get().LoadScene("mainMenu"); }

}  // namespace icestand
