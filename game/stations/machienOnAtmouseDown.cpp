/*
 * Runs the press-and-hold controls of the machines and the order hints, picking the behaviour from
 * the object's tag. For a machine, OnPress starts sound, animators and particles and OnRelease
 * stops them, while Update watches the product picture's opacity on its own. For a hint, OnPress
 * enlarges the picture and OnRelease puts it back. Products, particles and the controls to slide
 * in belong to the gameplay controller, so its _instance must be set before a machine's Update
 * runs.
 */
#include "game/stations/machienOnAtmouseDown.h"

#include <string>

#include "engine/core/Required.h"
#include "engine/core/Tween.h"
#include "engine/media/Picture.h"
#include "engine/physics/Colliders.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/app/SettingsGate.h"
#include "game/cues/AudioManager.h"
#include "game/stations/B_GamePlay.h"

namespace icestand {

ICE_REGISTER(machienOnAtmouseDown)

using engine::Tween;

namespace {
bool InputPaused() { return AdsPanelOpen::IsAdsPanelOpen || SettingsOpen(); }
AudioManager& Cues() { return *AudioManager::instance; }
B_GamePlay& Game() { return *B_GamePlay::_instance; }
// Compared with >=, so an opacity of 0.95 counts as done and 0.94 does not.
constexpr float kProductShown = 0.95f;
}  // namespace

void machienOnAtmouseDown::OnPress() {
  if (InputPaused()) return;
  engine::Object* self = gameObject();
  const std::string& tag = self->tag;
  if (tag == "2ndMachineOn") {
    Cues().Play("machine");
    anims[1]->SetEnabled(true);
    anims[0]->SetEnabled(true);
    Game().particles[1]->Play();
    if (engine::Picture::Required(Game().G_items[29]).alpha() >= kProductShown) {
      Tween::Move(Game().G_items[20], {1.91f, -3.82825f, 0}, 1);
      Game().G_items[49]->SetActive(false);
    }
  } else if (tag == "HookRotater") {
    Cues().Play("machine");
    // These are the component's own two faces, not the controller's G_items; OnRelease swaps them
    // back.
    G_items[0]->SetActive(true);
    G_items[1]->SetActive(false);
    Game().particles[2]->Play();
    anims[1]->SetEnabled(true);
    anims[0]->SetEnabled(true);
    if (engine::Picture::Required(Game().G_items[30]).alpha() >= kProductShown) {
      Game().G_items[51]->SetActive(false);
      Tween::Move(Game().G_items[22], {1.91f, -2.32f, 0}, 1);
    }
  } else if (tag == "Hint" && !Game().panelScenes[7]->activeInHierarchy()) {
    // Pose used while panelScenes[7] is inactive: the resting scale is 1, so 1.5 enlarges by half.
    // In the next branch the resting scale is 100, and 200 doubles it.
    Tween::LocalMove(self, {0.708f, 2.573f, 0}, 0.01f);
    Tween::Scale(self, {1.5f, 1.5f, 0}, 0.01f).OnComplete([this] {
      // The collider stays off while the hint is enlarged; OnRelease switches it on again.
      engine::Required<engine::BoxCollider2D>(gameObject()).SetEnabled(false);
    });
  } else if (tag == "Hint") {
    Tween::LocalMove(self, {0.708f, 2.573f, 0}, 0.01f);
    Tween::Scale(self, {200, 200, 0}, 0.01f).OnComplete([this] {
      engine::Required<engine::BoxCollider2D>(gameObject()).SetEnabled(false);
    });
  } else if (tag == "HintTopping") {
    Tween::LocalMove(self, {-175, -285, 0}, 0.01f);
    Tween::Scale(self, {192, 192, 0}, 0.01f).OnComplete([this] {
      engine::Required<engine::BoxCollider2D>(gameObject()).SetEnabled(false);
    });
  }
}

void machienOnAtmouseDown::OnRelease() {
  if (InputPaused()) return;
  engine::Object* self = gameObject();
  const std::string& tag = self->tag;
  if (tag == "2ndMachineOn") {
    Cues().Stop("machine");
    Game().particles[1]->Stop();
    anims[1]->SetEnabled(false);
    anims[0]->SetEnabled(false);
  } else if (tag == "HookRotater") {
    Cues().Stop("machine");
    Game().particles[2]->Stop();
    G_items[0]->SetActive(false);
    G_items[1]->SetActive(true);
    anims[0]->SetEnabled(false);
    anims[1]->SetEnabled(false);
  } else if (tag == "Hint" && !Game().panelScenes[7]->activeInHierarchy()) {
    Tween::LocalMove(self, {1.42f, 3.1f, 0}, 0.01f);
    Tween::Scale(self, {1, 1, 0}, 0.01f).OnComplete([this] {
      engine::Required<engine::BoxCollider2D>(gameObject()).SetEnabled(true);
    });
  } else if (tag == "Hint") {
    Tween::Scale(self, {100, 100, 0}, 0.01f);
    Tween::LocalMove(self, {198, 167, 0}, 0.01f);
    // Switched on at once here, while the other two hint branches wait for their scale tween to
    // finish.
    engine::Required<engine::BoxCollider2D>(self).SetEnabled(true);
  } else if (tag == "HintTopping") {
    Tween::LocalMove(self, {-46, -174, 0}, 0.01f);
    Tween::Scale(self, {102, 102, 0}, 0.01f).OnComplete([this] {
      engine::Required<engine::BoxCollider2D>(gameObject()).SetEnabled(true);
    });
  }
}

// Once the product shows, the machine is done: its next control is sent in (every frame).
void machienOnAtmouseDown::Update() {
  const std::string& tag = gameObject()->tag;
  // The tag is tested first, so the product picture is required only for the machine it belongs
  // to; hints pass through without touching it.
  if (tag == "2ndMachineOn" && engine::Picture::Required(Game().G_items[29]).alpha() >= kProductShown) {
    Tween::Move(Game().G_items[20], {1.91f, -2.32f, 0}, 1);
    Game().G_items[49]->SetActive(false);
  }
  if (tag == "HookRotater" && engine::Picture::Required(Game().G_items[30]).alpha() >= kProductShown) {
    Game().G_items[51]->SetActive(false);
    Tween::Move(Game().G_items[22], {1.91f, -2.325f, 0}, 1);
  }
}

}  // namespace icestand
