/*
 * Declares the main menu component and makes it reachable by name. The scene pieces, particle
 * systems and colliders it works with are held in slots, and Reflect lists those slots, the speed
 * and the press operations under string names. The intro step is kept private and out of that
 * list.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Colliders.h"

namespace icestand {

// The main menu: a 29-step intro that flies the pieces in, the menu's controls, the settings
// and exit panels (the back key opens the exit panel).
class A_mainMenu : public engine::Component {
  ICE_COMPONENT(A_mainMenu, engine::Component)
 public:
  using ObjectSlots = engine::Slots<engine::Ref<engine::Object>>;
  ObjectSlots title;
  ObjectSlots machine;
  ObjectSlots cones;
  ObjectSlots buttons;
  ObjectSlots cone2;
  ObjectSlots cone1;
  ObjectSlots panels;
  engine::Slots<engine::Ref<engine::ParticleSystem>> Particles;
  float speed = 0.3f;
  engine::Slots<engine::Ref<engine::BoxCollider2D>> deactiveButton;
  // Shared by the whole class rather than held per object. Being inline, it is defined right here
  // and needs no definition in a source file.
  static inline engine::Ref<A_mainMenu> instance;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Play();
  void Policy();
  void MoreGames();
  void RateUs();
  void Setting();
  void SettingOff();
  void ButtonStatusFalse(bool buttonStatus);
  void ButtonStatusTrue(bool buttonStatus);
  void Cross();
  void AppOff();

  // Each string is a key separate from the member beside it: renaming a member alone still
  // compiles, and whatever looks it up by name depends on the string staying the same.
  static void Reflect(engine::TypeBuilder<A_mainMenu>& t) {
    t.Field("title", &A_mainMenu::title).Field("machine", &A_mainMenu::machine)
        .Field("cones", &A_mainMenu::cones).Field("buttons", &A_mainMenu::buttons)
        .Field("cone2", &A_mainMenu::cone2).Field("cone1", &A_mainMenu::cone1)
        .Field("panels", &A_mainMenu::panels).Field("Particles", &A_mainMenu::Particles)
        .Field("speed", &A_mainMenu::speed).Field("deactiveButton", &A_mainMenu::deactiveButton)
        .Op("Play", &A_mainMenu::Play).Op("Policy", &A_mainMenu::Policy).Op("MoreGames", &A_mainMenu::MoreGames)
        .Op("RateUs", &A_mainMenu::RateUs).Op("Setting", &A_mainMenu::Setting)
        .Op("SettingOff", &A_mainMenu::SettingOff).Op("ButtonStatusFalse", &A_mainMenu::ButtonStatusFalse)
        .Op("ButtonStatusTrue", &A_mainMenu::ButtonStatusTrue).Op("Cross", &A_mainMenu::Cross)
        .Op("AppOff", &A_mainMenu::AppOff);
  }

 private:
  // No field here keeps the current step, so the caller has to pass it in.
  void IntroStep(int step);
};

}  // namespace icestand
