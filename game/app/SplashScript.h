#pragma once
#include "engine/core/Component.h"

namespace icestand {

// The splash controller: one pointer only, screen kept awake, the main menu after 3 s (held while
// the age consent dialog waits for an answer).
class SplashScript : public engine::Component {
  ICE_COMPONENT(SplashScript, engine::Component)
 public:
  void Start() override;
  void LoadMainmenu();
  engine::Sequence LoadWhenConsentGiven();

  static void Reflect(engine::TypeBuilder<SplashScript>& t) { t.Op("LoadMainmenu", &SplashScript::LoadMainmenu); }
};

}  // namespace icestand
