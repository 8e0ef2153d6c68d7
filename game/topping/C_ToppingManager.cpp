/*
 * Runs the topping scene from showing the order to judging the treat. Start reads the order and
 * the player's cone shape from B_GamePlay's statics, which carry them over from the earlier scene.
 * Buttons then change the treat piece by piece, and a sauce pour runs as a chain of tween
 * completions from BottleHit to PourDone. NextToShop compares the finished pictures with the
 * order, opens the result screen and may start an ad break. The completion steps do not look at
 * the settings gate, so a pour that has begun goes on to its end.
 */
#include "game/topping/C_ToppingManager.h"

#include "engine/input/Input.h"
#include "engine/core/Required.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/Picture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/physics/Colliders.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/app/LoadingManager.h"
#include "game/app/SettingsGate.h"
#include "game/cues/AudioManager.h"
#include "game/interaction/Drag.h"
#include "game/stations/B_GamePlay.h"

namespace icestand {

using engine::Picture;
using engine::Required;

ICE_REGISTER(C_ToppingManager)

using engine::Tween;

namespace {
AudioManager& Cues() { return *AudioManager::instance; }
}  // namespace

void C_ToppingManager::Start() {
  Cues().PlayParticles("win1");
  Cues().Play("panelComplete2");
  instance = this;
  engine::Input::SetMultiTouch(false);
  // The three order indices were drawn in the gameplay scene, so these hint lists must keep the
  // same order as the lists there.
  Picture::Required(T_items[2]).SetSprite(hintConeSprites[B_GamePlay::ActiveconeInd]);
  Picture::Required(T_items[4]).SetSprite(HintconeIceSprites[B_GamePlay::ActiveIceShapeInd]);
  Picture::Required(T_items[3]).SetSprite(HintribbonSprites[B_GamePlay::activeRibbonInd]);
  Picture::Required(T_items[5]).SetSprite(coneIceShape[B_GamePlay::selectedCone]);
  ShowPipedCream();
  // The hand points at the sauce the order shows: following it must not lose the order.
  int sauce = OrderSauce();
  // OrderSauce gives -1 when no bottle makes the ordered ice; the hand then stays where the scene
  // put it.
  if (sauceHint && sauce >= 0 && sauce < int(bottleButtons.size())) {
    // Keeps the hand's distance from bottle 0. With the hand at (10, 50), bottle 0 at (0, 0) and
    // bottle 2 at (200, 0), sauce 2 puts the hand at (210, 50).
    engine::Vec3 offset = sauceHint->localPosition - bottleButtons[0]->localPosition;
    sauceHint->localPosition = bottleButtons[sauce]->localPosition + offset;
  }
}

// The cream piped in the cone station stays on the treat: lines on the stand's cone, in its units,
// so they follow the treat into its final pose. Decoration only: nothing judges it.
void C_ToppingManager::ShowPipedCream() {
  for (const auto& kept : B_GamePlay::pipedCream) {
    engine::Object* cream = engine::CreateObject("PipedCream", T_items[6].get());
    auto* line = cream->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->positions = kept.points;
    line->startWidth = kept.startWidth;
    line->endWidth = kept.endWidth;
    line->color = kept.color;
    // With the ice at sorting order 5 the lines get 6. If the ice has no SpriteRenderer, the order
    // kept from the cone station is used.
    line->sortingOrder = T_items[5]->GetComponent<engine::SpriteRenderer>()
                             ? T_items[5]->GetComponent<engine::SpriteRenderer>()->sortingOrder + 1
                             : kept.sortingOrder;  // just over the ice, under ribbon, face and fruit
  }
}

// The bottle whose sauce makes the order's ice: on the chosen cone shape first, else on any.
int C_ToppingManager::OrderSauce() const {
  const engine::Sprite* ice = HintconeIceSprites[B_GamePlay::ActiveIceShapeInd];
  auto find = [&](const FinalFlavour& f) {
    // Compares sprite assets by pointer and takes the lowest matching index: if the ordered ice is
    // the second sprite in the list, the result is 1.
    for (size_t b = 0; b < f.falvourSprites.size(); ++b)
      if (f.falvourSprites[b] == ice) return int(b);
    return -1;
  };
  int chosen = B_GamePlay::selectedCone;
  if (chosen >= 0 && chosen < int(flavours.size()))
    if (int b = find(flavours[chosen]); b >= 0) return b;
  // Reached only when the chosen shape has no match or is out of range. The bottle found here has
  // the right sauce on some other cone shape.
  for (auto& f : flavours)
    if (int b = find(f); b >= 0) return b;
  return -1;
}

// The registry outlives the scene: the pour's loop ends with it.
void C_ToppingManager::OnDestroy() {
  // Clears the registry only if it still points here, so a controller that has registered since is
  // left in place.
  if (instance.get() == this) instance = nullptr;
  if (AudioManager::instance) AudioManager::instance->EndLoop("waterPouring");
}

// ---- Cone, face, ribbon and the choice panels ---------------------------------------------

void C_ToppingManager::ConeUpdate(int c) {
  if (SettingsOpen()) return;
  Cues().Play("buttonPress");
  click += 1;
  Picture::Required(T_items[1]).SetSprite(coneSprites[c]);
  // Locked until ConeLanded, because there is a single flying cone and a second choice would start
  // another jump on it.
  engine::SetInteractable(coneButtons, false);
  Tween::LocalJump(T_items[1], {0.09f, 1.39f, 0}, 3, 1, 1).OnComplete([this, c] { ConeLanded(c); });
}

// The cone on the stand changes only now, when the flying one reaches it. The flying cone is then
// parked at y -10, where the next jump starts.
void C_ToppingManager::ConeLanded(int c) {
  Cues().Play("coneToping");
  Cues().PlayParticlesOnPostion("nextScene2", T_items[1]->position().xy());
  Tween::ShakeScale(T_items[6], 0.2f, 0.5f, 10, 90, true);
  Picture::Required(T_items[6]).SetSprite(coneSprites[c]);
  T_items[1]->SetPosition({0, -10, 0});
  engine::SetInteractable(coneButtons, true);
  T_items[20]->SetActive(true);
}

// Choosing again just swaps the sprite and counts another click. The face is not part of the
// judging.
void C_ToppingManager::ConefceUpdate(int face) {
  if (SettingsOpen()) return;
  Cues().PlayParticlesOnPostion("faceupdate", T_items[7]->position().xy());
  Cues().Play("faceTopping");
  click += 1;
  T_items[9]->SetActive(true);
  Picture::Required(T_items[9]).SetSprite(coneFce[face]);
  T_items[21]->SetActive(true);
}

void C_ToppingManager::RibbonUpdate(int r) {
  if (SettingsOpen()) return;
  Cues().PlayParticlesOnPostion("RibbonUpdate", T_items[7]->position().xy());
  Cues().Play("ribbonTopping");
  click += 1;
  // A later choice replaces the earlier ribbon, so the last one chosen is the one judged.
  Picture::Required(T_items[7]).SetSprite(ConeRibbon[r]);
  T_items[7]->SetActive(true);
  T_items[23]->SetActive(true);
}

void C_ToppingManager::ObjectPanelsOnOff(int p) {
  if (SettingsOpen()) return;
  Cues().Play("buttonPress");
  T_items[34]->SetActive(false);
  for (auto& panel : objectPanels) panel->SetActive(false);
  // All tabs are opened up first and the current one is locked again below. Panel 0 skips this, so
  // opening the sauce panel does not unlock the other tabs before CompleteBottleWork does.
  if (p != 0) engine::SetInteractable(MainButtons, true);
  objectPanels[p]->SetActive(true);
  engine::SetInteractable(MainButtons[p], false);
  // Disarms the fruit, so a tap on the ice adds nothing until a fruit is chosen again.
  canAddFruit = false;
  click1 += 1;
  // Counts openings, not different panels. The fourth makes click1 4 and shows only the hint; the
  // fifth makes it 5, which shows the bell and hides the hint.
  if (click1 > 4) T_items[25]->SetActive(true);
  // The bell comes at the fifth opening, whatever was chosen: say so when it is the one missing.
  if (bellHint) bellHint->SetActive(click1 == 4);
}

// ---- Sauce bottles ------------------------------------------------------------------------

void C_ToppingManager::BottleClick(int b) {
  T_items[41]->SetActive(false);
  if (SettingsOpen()) return;
  // A tween still moving the bottle would go on overwriting the position set next.
  Tween::Kill(T_items[0]);
  T_items[0]->localPosition = {-1300, T_items[0]->localPosition.y, 0};
  if (!T_items[0]->GetComponent<Drag>()) T_items[0]->AddComponent<Drag>();
  T_items[15]->SetActive(false);
  Cues().Play("buttonpress2");
  Required<engine::BoxCollider2D>(T_items[5]).SetEnabled(true);
  T_items[13]->SetPosition({0, 7.62f, 0});
  // Remembered for GaugeFaded, which needs the bottle number long after this call has returned.
  selectedFlavourInd = b;
  Required<engine::BoxCollider2D>(T_items[0]).SetEnabled(true);
  Picture::Required(T_items[0]).SetSprite(BottleSprites[b]);
  // The last pour left the gauge full and faded out, so fill and opacity are both reset, with zero
  // duration, before the new colour is set.
  engine::Tween::FillAmount(SliderBottleColor, 0, 0);
  engine::Tween::Fade(SliderBottleColor, 1, 0);
  SliderBottleColor->sprite = bottleColor[b];
  Tween::LocalMove(T_items[0], {162, -236, 0}, 1).OnComplete([this, b] { BottleArrived(b); });
}

void C_ToppingManager::BottleArrived(int b) {
  T_items[40]->SetActive(true);
  Picture::Required(T_items[11]).SetSprite(BottleSprites[b]);
  // The judged sauce layer takes its sprite when the bottle arrives, before any pouring; the ice
  // in T_items[5] follows only in GaugeFaded.
  Picture::Required(T_items[12]).SetSprite(flavours[B_GamePlay::selectedCone].falvourSprites[b]);
  // The collider is added once. Later bottles change the sprite but keep the outline fitted to the
  // first one.
  if (!bottleclick) {
    const engine::Sprite* ice = Picture::Required(T_items[12]).sprite();
    // Thrown before bottleclick is set, so the next arrival tries the fit again.
    if (!ice) throw engine::GameError("the sauced ice has no sprite to fit a collider to");
    T_items[12]->AddComponent<engine::PolygonCollider2D>()->FitTo(*ice);
    bottleclick = true;
  }
}

// Holds bottle and buttons still for a pour. PourDone frees the bottle and the buttons; the ice's
// collider comes back only with the next BottleClick.
void C_ToppingManager::bottleButtonOff() {
  if (SettingsOpen()) return;
  Required<engine::BoxCollider2D>(T_items[0]).SetEnabled(false);
  Required<engine::BoxCollider2D>(T_items[5]).SetEnabled(false);
  buttonActive = true;
  engine::SetInteractable(bottleButtons, false);
}

void C_ToppingManager::BottleHit() {
  if (SettingsOpen()) return;
  T_items[40]->SetActive(false);
  // Starts the pour chain: 1 s turning, 4 s filling, 1 s fading, then 1 s up and 1 s down, so the
  // bottles unlock about 8 s after the hit.
  Tween::Rotate(T_items[0], {0, 0, 180}, 1).OnComplete([this] { BottleUpsideDown(); });
  Cues().Play("jugHit");
}

void C_ToppingManager::BottleUpsideDown() {
  Cues().Play("waterPouring");
  // Takes the same 4 s as the gauge, so both end together; the chain continues from the gauge
  // alone.
  Tween::LocalMove(T_items[13], {0, 7, 0}, 4);
  engine::Tween::FillAmount(SliderBottleColor, 1, 4).OnComplete([this] { GaugeFull(); });
}

void C_ToppingManager::GaugeFull() {
  engine::Tween::Fade(SliderBottleColor, 0, 1).OnComplete([this] { GaugeFaded(); });
}

void C_ToppingManager::GaugeFaded() {
  Cues().Stop("waterPouring");
  // The bottle is upright after 0.5 s, halfway through its 1 s flight away.
  Tween::Rotate(T_items[0], {0, 0, 0}, 0.5f);
  Tween::LocalMove(T_items[0], {-800, 517, 0}, 1).OnComplete([this] { BottleRaised(); });
  // Swapped at the end of the pour, so the ice on the cone takes its sauce only once the gauge has
  // gone.
  Picture::Required(T_items[5]).SetSprite(flavours[B_GamePlay::selectedCone].falvourSprites[selectedFlavourInd]);
}

// Lowers the bottle to y -236, the height it is used at. BottleClick keeps the current y, so the
// next bottle slides in level.
void C_ToppingManager::BottleRaised() {
  Tween::LocalMove(T_items[0], {-800, -236, 0}, 1).OnComplete([this] { PourDone(); });
}

void C_ToppingManager::PourDone() {
  Required<engine::BoxCollider2D>(T_items[0]).SetEnabled(true);
  buttonActive = false;
  engine::SetInteractable(bottleButtons, true);
  T_items[15]->SetActive(true);
  T_items[41]->SetActive(true);
}

void C_ToppingManager::ColorBottleStatus(bool status) { engine::SetInteractable(bottleButtons, status); }

void C_ToppingManager::CompleteBottleWork() {
  if (SettingsOpen()) return;
  T_items[41]->SetActive(false);
  Cues().Play("buttonPress");
  Cues().Play("panelComplete2");
  Cues().PlayParticles("gameWin");
  engine::SetInteractable(T_items[14], false);
  T_items[14]->SetActive(false);
  engine::Tween::Fade(&Required<engine::Image>(T_items[14]), 0, 0.01f);
  T_items[11]->SetActive(false);
  T_items[0]->SetActive(false);
  // Closes the sauce panel without going through ObjectPanelsOnOff, so this does not count towards
  // the bell.
  objectPanels[0]->SetActive(false);
  // The bottle's stream, its sound and its drag hint go with it, even when it is mid-pour.
  T_items[13]->SetActive(false);
  T_items[40]->SetActive(false);
  Cues().EndLoop("waterPouring");
  // The cone, face, ribbon and fruit tabs become usable here, once the sauce work is finished.
  for (int i : {16, 17, 18, 19}) {
    engine::SetInteractable(T_items[i], true);
    engine::Tween::Fade(&Required<engine::Image>(T_items[i]), 1, 1);
  }
}

// ---- Fruit ----------------------------------------------------------------------------------

void C_ToppingManager::FruiteSelected(int ind) {
  if (SettingsOpen()) return;
  Cues().Play("buttonPress");
  float x = engine::Random::Range(-1.07f, 1.267f);
  float y = engine::Random::Range(2.971f, 3.538f);
  T_items[35]->localPosition = {x, y, 0};
  T_items[35]->SetActive(true);
  fruit_ind = ind;
  // Stays set after a piece is dropped, so one choice allows many pieces until a panel is opened.
  canAddFruit = true;
}

void C_ToppingManager::GenerateFruite() {
  if (SettingsOpen()) return;
  T_items[35]->SetActive(false);
  // fruit_ind is -1 until a first choice. The hint is hidden above even when no piece follows.
  if (!canAddFruit || fruit_ind == -1) return;
  Cues().RPlay();
  engine::Vec2 pointer = engine::Input::pointerPosition();
  engine::Vec3 P = engine::Required(engine::Camera::main(), "the main camera").ScreenToWorldPoint({pointer.x, pointer.y, 10});
  Cues().PlayParticlesOnPostion("FruitHit", P.xy());
  // Parented beside T_items[1], not under it, because that cone flies and is parked below the
  // scene, and would take the fruit along.
  engine::Ref<engine::Object> piece = engine::Instantiate(&*tempFruiteObj, T_items[1]->parent());
  Picture::Required(piece).SetSprite(ConeFruit[fruit_ind]);
  piece->SetPosition(P);
  // The template is hidden, so its copy has to be shown explicitly, after its sprite and place are
  // set.
  piece->SetActive(true);
  T_items[22]->SetActive(true);
}

// ---- Serving, judging and the result screen -----------------------------------------------

void C_ToppingManager::NextToShop() {
  if (SettingsOpen()) return;
  Cues().PlayParticles("NextScene");
  Cues().Play("buttonPress");
  Cues().Play("panelComplete");
  // Judging comes first, so the win or lose display is already chosen when FinalProduct opens the
  // result screen.
  ComparsionStart();
  Required<engine::SpriteRenderer>(T_items[25]).SetEnabled(false);
  // With its collider off the bell takes no second press, so a treat is not served twice.
  Required<engine::BoxCollider2D>(T_items[25]).SetEnabled(false);
  FinalProduct();
  ShowAd();
}

void C_ToppingManager::ComparsionStart() {
  if (SettingsOpen()) return;
  Required<engine::BoxCollider2D>(T_items[37]).SetEnabled(true);
  Required<engine::BoxCollider2D>(T_items[38]).SetEnabled(true);
  Required<engine::BoxCollider2D>(T_items[39]).SetEnabled(true);
  // The cone counts by sprite name, the ice and the ribbon by the very sprite asset.
  const engine::Sprite* treatCone = Picture::Required(T_items[26]).sprite();
  const engine::Sprite* orderCone = hintConeSprites[B_GamePlay::ActiveconeInd];
  // A missing sprite on either side counts as a wrong cone.
  bool coneMatches = treatCone && orderCone && treatCone->name == orderCone->name;
  // T_items[12] holds the sauce of the last bottle that arrived, so a later bottle replaces an
  // earlier one in the judging.
  bool iceMatches = Picture::Required(T_items[12]).sprite() == HintconeIceSprites[B_GamePlay::ActiveIceShapeInd];
  bool ribbonMatches = Picture::Required(T_items[27]).sprite() == HintribbonSprites[B_GamePlay::activeRibbonInd];
  // All three must match; face, fruit and piped cream have no say.
  bool wins = coneMatches && iceMatches && ribbonMatches;
  if (wins) {
    T_items[32]->SetActive(true);
    // On a win the next-customer button takes the try-again button's place, and that one is
    // hidden. On a loss it is the next-customer button that is hidden.
    T_items[37]->SetPosition(T_items[39]->position());
    T_items[37]->SetActive(true);
    T_items[39]->SetActive(false);
    Cues().Play("won");
    Cues().PlayParticles("win1");
    Cues().PlayParticles("win2");
    Cues().PlayParticles("gameWin");
    Cues().PlayParticles("NextScene");
  } else {
    T_items[37]->SetActive(false);
    T_items[33]->SetActive(true);
    SayWhatDiffers(!coneMatches, !iceMatches, !ribbonMatches);
    Cues().Play("lose");
  }
}

// The lose display's line names what was not as ordered, so the player learns what to look at.
void C_ToppingManager::SayWhatDiffers(bool cone, bool ice, bool ribbon) {
  auto* line = T_items[33]->GetComponentInChildren<engine::Text>(true);
  // Without a text the lose display simply appears with no explanation.
  if (!line) return;
  std::vector<std::string> wrong;
  if (cone) wrong.push_back("cone");
  if (ice) wrong.push_back("ice");
  if (ribbon) wrong.push_back("ribbon");
  std::string list;
  // Joins with commas and a last "and": cone and ribbon give "cone and ribbon", all three give
  // "cone, ice and ribbon". Called only on a loss, so there is at least one entry.
  for (size_t i = 0; i < wrong.size(); ++i)
    list += (i == 0 ? "" : i + 1 == wrong.size() ? " and " : ", ") + wrong[i];
  line->text = "Oops! Not the " + list + " I ordered.";
}

void C_ToppingManager::FinalProduct() {
  if (SettingsOpen()) return;
  T_items[29]->SetActive(false);
  T_items[30]->SetActive(false);
  T_items[31]->SetActive(true);
  engine::Ref<engine::Object> stand = engine::FindObject("stand (1)");
  Tween::Scale(stand, {0.9f, 0.9f, 0.9f}, 0.01f);
  // The position is set at once, while the scale gets there through a 0.01 s tween.
  stand->localPosition = {0.03f, -1.78f, -0.2992677f};
}

void C_ToppingManager::Home() {
  if (SettingsOpen()) return;
  // The target is left in a static for the Loading scene, so it must be set before that scene is
  // requested.
  LoadingManager::sceneName = "mainMenu";
  engine::World::Get().LoadScene("Loading");
}

// Serves both the next-customer and the try-again button: either way play restarts at the mould
// selection.
void C_ToppingManager::Replay() {
  if (SettingsOpen()) return;
  Cues().Play("buttonPress");
  LoadingManager::sceneName = "mouldSelection";
  engine::World::Get().LoadScene("Loading");
}

// Comes last in NextToShop, so a countdown starts with the result screen already open.
void C_ToppingManager::ShowAd() {
  // A scene played without the splash has no facade: no ad, no break.
  if (AdsManager::Instance && AdsManager::Instance->CheckInterstitialIsAvailable()) StartSequence(AdTimer());
}

}  // namespace icestand
