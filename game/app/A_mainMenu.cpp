/*
 * Plays the main menu's intro and handles its buttons. The intro is a table of tweens: Start runs
 * the first row and the end of each tween starts the next. The button handlers play their cues
 * through AudioManager, then open a link, switch panels or load a scene. AudioManager::instance
 * must exist before Start runs, and the slot lists must be filled as far as the table's indexes
 * reach.
 */
#include "game/app/A_mainMenu.h"

#include <array>
#include <optional>

#include "engine/input/Input.h"
#include "engine/core/Required.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/services/App.h"
#include "game/app/LoadingManager.h"
#include "game/app/OutboundLinks.h"
#include "game/cues/AudioManager.h"

namespace icestand {

ICE_REGISTER(A_mainMenu)

namespace {

using engine::Ease;
// Selects the Tween call that IntroStep makes for the row.
enum class Kind { Move, LocalMove, LocalMoveY };
// An extra action that IntroStep performs just before the row's own tween.
enum class First { Nothing, MachineBurst, PlayButtonIn };

// One step of the intro: what happens first, then the tween whose end runs the next step.
struct IntroRow {
  First first;
  // A pointer to member, so the constant table can name a list without having a menu instance;
  // IntroStep applies it to itself.
  A_mainMenu::ObjectSlots A_mainMenu::*list;
  int slot;
  Kind kind;
  engine::Vec3 to;  // a local move along y uses to.y only
  std::optional<Ease> ease;  // none: the default ease
};

// Shorthands for the slot lists, used in the second column of the table.
constexpr auto M = &A_mainMenu::machine;
constexpr auto C = &A_mainMenu::cones;
constexpr auto T = &A_mainMenu::title;
constexpr auto C1 = &A_mainMenu::cone1;
constexpr auto C2 = &A_mainMenu::cone2;
constexpr auto B = &A_mainMenu::buttons;

// Order is timing: a row starts only when the one before it has ended. The size must match the
// rows, since a missing one would leave a null list pointer for IntroStep to follow. Title slot 8
// appears twice on purpose of position: it lands at x 2.95 and the next row settles it at 2.93.
const std::array<IntroRow, 29> kIntro{{
    {First::Nothing, M, 0, Kind::Move, {-1.92f, -1.42f, 0}, Ease::OutBounce},
    {First::MachineBurst, M, 3, Kind::LocalMove, {0.509f, -1.405f, 0}, Ease::Linear},
    {First::Nothing, C, 2, Kind::Move, {2.16f, -2.62f, 0}, Ease::OutBounce},
    {First::Nothing, C, 1, Kind::Move, {2.89f, 0.1f, 0}, Ease::OutBounce},
    {First::Nothing, C, 0, Kind::Move, {0.95f, 0.13f, 0}, Ease::OutBounce},
    {First::Nothing, C, 3, Kind::Move, {2.18f, 2.93f, 0}, Ease::OutBounce},
    {First::Nothing, T, 0, Kind::Move, {-0.03f, 4.89f, 0}, std::nullopt},
    {First::Nothing, T, 1, Kind::LocalMove, {-2.88f, 0.77f, 0}, Ease::OutBounce},
    {First::Nothing, T, 2, Kind::LocalMove, {-2.1f, 0.63f, 0}, Ease::OutBounce},
    {First::Nothing, T, 3, Kind::LocalMove, {-1.31f, 0.65f, 0}, Ease::OutBounce},
    {First::Nothing, T, 4, Kind::LocalMove, {-0.43f, 0.63f, 0}, Ease::OutBounce},
    {First::Nothing, T, 5, Kind::LocalMove, {0.57f, 0.79f, 0}, Ease::OutBounce},
    {First::Nothing, T, 6, Kind::LocalMove, {1.38f, 0.65f, 0}, Ease::OutBounce},
    {First::Nothing, T, 7, Kind::LocalMove, {2.15f, 0.63f, 0}, Ease::OutBounce},
    {First::Nothing, T, 8, Kind::LocalMove, {2.95f, 0.68f, 0}, Ease::OutBounce},
    {First::Nothing, T, 8, Kind::LocalMove, {2.93f, 0.68f, 0}, Ease::OutBounce},
    {First::Nothing, T, 9, Kind::LocalMove, {-1.37f, -0.28f, 0}, Ease::OutBounce},
    {First::Nothing, T, 10, Kind::LocalMove, {1.17f, -0.41f, 0}, Ease::Linear},
    {First::Nothing, C1, 0, Kind::LocalMoveY, {0, 0.99f, 0}, Ease::OutBounce},
    {First::PlayButtonIn, C1, 1, Kind::LocalMoveY, {0, 0.38f, 0}, Ease::OutBounce},
    {First::Nothing, C1, 2, Kind::LocalMoveY, {0, 0.97f, 0}, Ease::OutBounce},
    {First::Nothing, C2, 0, Kind::LocalMoveY, {0, 0.35f, 0}, Ease::OutBounce},
    {First::Nothing, C2, 1, Kind::LocalMoveY, {0, 0.19f, 0}, Ease::OutBounce},
    {First::Nothing, C2, 2, Kind::LocalMoveY, {0, 1.67f, 0}, Ease::OutBounce},
    {First::Nothing, C2, 3, Kind::LocalMoveY, {0, 0.95f, 0}, Ease::OutBounce},
    {First::Nothing, B, 4, Kind::Move, {2.52f, -4.73f, 0}, Ease::Linear},
    {First::Nothing, B, 2, Kind::Move, {0.08999991f, -4.73f, 0}, Ease::Linear},
    {First::Nothing, B, 3, Kind::Move, {-2.48f, -4.73f, 0}, Ease::Linear},
    {First::Nothing, B, 1, Kind::Move, {2.8f, 4.16f, 0}, Ease::Linear},
}};

// Expects every slot to be filled, as each entry is dereferenced in turn.
void SetColliders(engine::Slots<engine::Ref<engine::BoxCollider2D>>& colliders, bool on) {
  for (auto& c : colliders) c->SetEnabled(on);
}

}  // namespace

void A_mainMenu::Start() {
  instance = this;
  IntroStep(0);
  AudioManager::instance->Play("bg");
  AudioManager::instance->PlayParticles("Home");
}

void A_mainMenu::OnDestroy() {
  // Clears the shared pointer only while it still names this menu, so a newer menu that has
  // already replaced it is kept.
  if (instance.get() == this) instance = nullptr;
}

void A_mainMenu::IntroStep(int step) {
  const IntroRow& row = kIntro[step];
  if (row.first == First::MachineBurst) {
    // The same point to which row 0 has just moved machine slot 0, so the burst appears where that
    // object landed.
    Particles[0]->gameObject()->SetPosition({-1.92f, -1.42f, 0});
    Particles[0]->Play();
  } else if (row.first == First::PlayButtonIn) {
    AudioManager::instance->Play("panelComplete2");
    // Runs beside the row's own tween and has no completion handler, so the next step does not
    // wait for the play button.
    engine::Tween::Move(&*buttons[0], {0.09f, -2.69f, 0}, speed).SetEase(Ease::OutBounce);
  }
  engine::Object* target = &*(this->*row.list)[row.slot];
  engine::Tween tween;
  switch (row.kind) {
    case Kind::Move: tween = engine::Tween::Move(target, row.to, speed); break;
    case Kind::LocalMove: tween = engine::Tween::LocalMove(target, row.to, speed); break;
    case Kind::LocalMoveY: tween = engine::Tween::LocalMoveY(target, row.to.y, speed); break;
  }
  // Only the row for title slot 0 leaves the ease out and runs with the tween's default.
  if (row.ease) tween.SetEase(*row.ease);
  // The last row adds no continuation: for step 28, 29 < 29 is false and the chain ends.
  if (step + 1 < static_cast<int>(kIntro.size())) tween.OnComplete([this, step] { IntroStep(step + 1); });
}

void A_mainMenu::Update() {
  // Opens the panel and never closes it, so pressing back again changes nothing; Cross closes it.
  if (engine::Input::backPressed()) panels[1]->SetActive(true);
}

void A_mainMenu::Play() {
  AudioManager::instance->PlayParticles("playButton");
  AudioManager::instance->Play("playButton");
  AudioManager::instance->StopParticles("Home");
  // Set before the "Loading" scene is requested, so the target name is already in place when that
  // scene starts.
  LoadingManager::sceneName = "mouldSelection";
  engine::World::Get().LoadScene("Loading");
}

void A_mainMenu::Policy() {
  AudioManager::instance->Play("buttonPress");
  AudioManager::instance->PlayParticles("playButton");
  engine::App::OpenURL(PrivacyPolicyUrl());
}

void A_mainMenu::MoreGames() {
  AudioManager::instance->PlayParticles("playButton");
  AudioManager::instance->Play("buttonPress");
  engine::App::OpenURL(MoreGamesUrl());
}

void A_mainMenu::RateUs() {
  AudioManager::instance->PlayParticles("playButton");
  AudioManager::instance->Play("buttonPress");
  engine::App::OpenURL(RateUsUrl());
}

void A_mainMenu::Setting() {
  panels[0]->SetActive(true);
  // Turns off the listed buttons' colliders while the settings panel is open, so that they take no
  // clicks.
  SetColliders(deactiveButton, false);
  AudioManager::instance->PlayParticles("playButton");
  AudioManager::instance->Play("buttonPress");
}

void A_mainMenu::SettingOff() {
  panels[0]->SetActive(false);
  // This is the panel's own collider. Those that Setting turned off are not touched here;
  // ButtonStatusTrue or ButtonStatusFalse called with true turns them on again.
  engine::Required<engine::BoxCollider2D>(panels[0]).SetEnabled(true);
  AudioManager::instance->Play("buttonPress");
}

// The argument decides, not the name: this and ButtonStatusTrue do the same thing.
void A_mainMenu::ButtonStatusFalse(bool buttonStatus) { SetColliders(deactiveButton, buttonStatus); }

void A_mainMenu::ButtonStatusTrue(bool buttonStatus) { SetColliders(deactiveButton, buttonStatus); }

void A_mainMenu::Cross() {
  AudioManager::instance->PlayParticles("playButton");
  AudioManager::instance->Play("buttonPress");
  // Closes every panel, whichever one the button belongs to, and leaves the colliders as they are.
  for (auto& panel : panels) panel->SetActive(false);
}

void A_mainMenu::AppOff() { engine::App::Quit(); }

}  // namespace icestand
