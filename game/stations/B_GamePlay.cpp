/*
 * Runs the gameplay scene as a chain of stations: order, mould, pouring, freezer, tray, shaping
 * machine and cone. A step starts cues and tweens, and the next step comes from a tween's
 * completion callback or from a later call by a control or contact, so the animations set the
 * pace. Stations change by hiding one panelScenes entry and showing another, with the mould's
 * holder or the bowl moved across by a new parent. The chosen indices and the counters are shared
 * by the steps, and waterCounetr serves both the pouring and the tray. Many steps return at once
 * while the settings are open.
 */
#include "game/stations/B_GamePlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/behaviours/ScalePulse.h"
#include "engine/input/Input.h"
#include "engine/core/Required.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/media/Picture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/services/Random.h"
#include "game/ads/AdsManager.h"
#include "game/app/LoadingManager.h"
#include "game/app/SettingsGate.h"
#include "game/app/settingManager.h"
#include "game/cues/AudioManager.h"
#include "game/interaction/Collisions.h"
#include "game/interaction/Drag.h"
#include "game/interaction/MyButton.h"

namespace icestand {

ICE_REGISTER(B_GamePlay)

using engine::BoxCollider2D;
using engine::Collider2D;
using engine::Picture;
using engine::Required;
using engine::RequiredParent;
using engine::Tween;
using engine::Vec3;

namespace {
// These cues rely on a live AudioManager; OnDestroy goes round this helper and tests the instance
// first.
AudioManager& Cues() { return *AudioManager::instance; }

// Shake scale as every station uses it.
Tween Shake(engine::Object* object) { return Tween::ShakeScale(object, 0.2f, 0.5f, 10, 90, true); }

// A carried object gets one drag handle; a second would survive the router's removal.
void AddDrag(engine::Object& object) {
  if (!object.GetComponent<Drag>()) object.AddComponent<Drag>();
}

template <class T>
void RemoveIfPresent(engine::Object& object) {
  if (T* part = object.GetComponent<T>()) engine::Destroy(part);
}

// The lowest draw order among the pictures of an object and everything under it.
int LowestOrder(const engine::Object& object) {
  // An object tree without pictures gives the largest int, from which IceParentChanger can still
  // subtract 1 without overflow.
  int lowest = std::numeric_limits<int>::max();
  for (auto* r : object.GetComponents<engine::SpriteRenderer>()) lowest = std::min(lowest, r->sortingOrder);
  for (auto& child : object.children()) lowest = std::min(lowest, LowestOrder(*child));
  return lowest;
}

// Where the pieces land in the receiver's frame, per machine.
struct Landing {
  float xMin, xMax, yMin, yMax;
};
// Indexed by selectedMachine. The ranges are at most 0.01 wide, so the pieces of one machine land
// almost on the same spot.
constexpr std::array<Landing, 3> kLanding{{
    {-2.25f, -2.24f, -2.987f, -2.977f},
    {-2.78f, -2.77f, -3.29f, -3.28f},
    {-3.203f, -3.202f, -2.78f, -2.77f},
}};
}  // namespace

// The parent of the chosen mould. Stations move and scale this holder, which leaves the mould's
// own local position free for the moves into and out of the freezer.
engine::Object& B_GamePlay::MouldHolder() { return RequiredParent(mould_selected[selectedMouldes]); }

// ---- Scene start, order, shop and mould choice ------------------------------------------------

void B_GamePlay::Start() {
  Cues().PlayParticles("RibbonUpdate");
  Cues().Play("panelComplete");
  engine::Input::SetMultiTouch(false);
  _instance = this;
  // Cream kept from an earlier treat is dropped before a new order begins.
  pipedCream.clear();
  int a = engine::Random::Range(0, shopCharacters.Length());
  shopCharacters[a]->SetActive(true);
  Tween::Move(shopCharacters[a], {-0.75f, -0.4f, 0}, 1).OnComplete([this] { ShopWalkInDone(); });
}

// The registry outlives the scene: the loops this scene starts end with it.
void B_GamePlay::OnDestroy() {
  // Another controller may have taken over the static by now, so it is cleared only while it still
  // names this one.
  if (_instance.get() == this) _instance = nullptr;
  if (AudioManager::instance)
    for (const char* loop : {"waterPouring", "Freezer", "machine"}) AudioManager::instance->EndLoop(loop);
}

void B_GamePlay::ShopWalkInDone() {
  // The hint pictures are chosen before G_items[19] moves in, and G_items[21] appears only when
  // that one-second move ends.
  RandomIndex();
  G_items[19]->SetActive(true);
  Tween::Move(G_items[19], {1.42f, 3.1f, 0}, 1).OnComplete([this] { G_items[21]->SetActive(true); });
}

void B_GamePlay::RandomIndex() {
  // The three draws are independent, each bounded by its own picture list: lists of 3, 4 and 5
  // pictures would give 60 different orders.
  ActiveconeInd = engine::Random::Range(0, hints.coneBg.Length());
  ActiveIceShapeInd = engine::Random::Range(0, hints.iceStyle.Length());
  activeRibbonInd = engine::Random::Range(0, hints.iceRibbon.Length());
  SetRandomItemsForHints();
}

void B_GamePlay::SetRandomItemsForHints() {
  hints.cone->sprite = hints.coneBg[ActiveconeInd];
  hints.iceShape->sprite = hints.iceStyle[ActiveIceShapeInd];
  hints.ribbon->sprite = hints.iceRibbon[activeRibbonInd];
}

void B_GamePlay::ShopSceneOf() {
  Cues().PlayParticles("nextScene1");
  Cues().Play("buttonpress2");
  panelScenes[9]->SetActive(false);
  panelScenes[0]->SetActive(true);
  // From here G_items[19] belongs to panelScenes[7], so it comes back into view when MachineOf or
  // ConeFillOff opens that panel.
  G_items[19]->SetParent(&*panelScenes[7], true);
  G_items[19]->SetActive(true);
  Tween::LocalMove(G_items[19], {198, 167, 0}, 1);
  Tween::LocalMoveY(G_items[31], 415, 2).SetEase(engine::Ease::OutBounce);
}

void B_GamePlay::SelectButton(int i) {
  Cues().PlayParticles("RibbonUpdate");
  Cues().Play("buttonPress");
  Cues().Play("panelComplete");
  // Later stations use this index for both mould_selected and mouldData, so the two lists must
  // keep the same order.
  selectedMouldes = i;
  panelScenes[0]->SetActive(false);
  panelScenes[1]->SetActive(true);
  mould_selected[i]->SetActive(true);
  // G_items[0] enters only after the mould's two-second slide, and G_items[45] fades in half a
  // second after that.
  Tween::MoveX(mould_selected[i], 0.03f, 2).OnComplete([this] {
    Tween::MoveX(G_items[0], 2.03f, 1);
    Tween::Fade(G_items[45], 1, 0.01f).SetDelay(0.5f);
  });
}

void B_GamePlay::Home() {
  Cues().Play("buttonPress");
  Cues().KillAllSounds();
  // The destination is stored before the load, so that it is in place when the Loading scene
  // starts.
  LoadingManager::sceneName = "mainMenu";
  engine::World::Get().LoadScene("Loading");
}

// Opens this scene's own settings panel, the one its settingManager shows and hides.
void B_GamePlay::Setting() {
  auto* settings = engine::World::Get().FindObjectOfType<settingManager>(true);
  Required(settings, "the scene's settings panel").settingPannel->SetActive(true);
}

void B_GamePlay::ShowAd() {
  // A scene played without the splash has no facade: no ad, no break.
  if (AdsManager::Instance && AdsManager::Instance->CheckInterstitialIsAvailable()) StartSequence(AdTimer());
}

// ---- Pouring ------------------------------------------------------------------------------------

void B_GamePlay::PouringTask() {
  if (SettingsOpen()) return;
  G_items[45]->SetActive(false);
  // The layer counter picks the mould's child to pour over. A child at (1, -2) sends the jug to
  // (1.8, -0.1), a little to the right and above.
  Vec3 p = mouldData[selectedMouldes].mouldObject->GetChild(waterCounetr)->position();
  Tween::Move(G_items[0], {p.x + 0.8f, p.y + 1.9f, 0}, 1);
  Tween::Rotate(G_items[0], {0, 0, 0}, 1).OnComplete([this] { PourArrived(); });
}

// Each drag pours one layer: the counter says which, and how many are left.
void B_GamePlay::ShowPourCount(const std::string& line) {
  if (pourCounter) pourCounter->text = line;
}

void B_GamePlay::PourArrived() {
  ShowPourCount("Pouring layer " + std::to_string(waterCounetr + 1) + " of 4");
  // G_items[66] lends the picture shown while pouring; PourLayerFull changes it for the one on
  // G_items[67].
  Required<engine::SpriteRenderer>(G_items[0]).sprite = Picture::Required(G_items[66]).sprite();
  particles[0]->Play();
  Cues().Play("waterPouring");
  // The two-second fade is the pour itself: the water sound and particles run until its callback
  // stops them.
  engine::Tween::Fade(&*mouldData[selectedMouldes].waterLayers[waterCounetr], 1, 2).OnComplete([this] {
    PourLayerFull();
  });
}

void B_GamePlay::PourLayerFull() {
  Cues().PlayParticlesOnPostion("HiT",
                                mouldData[selectedMouldes].waterLayers[waterCounetr]->gameObject()->position().xy());
  Cues().Stop("waterPouring");
  Cues().Play("mouldscale");
  particles[0]->Stop();
  Shake(mould_selected[selectedMouldes]);
  Tween::Rotate(G_items[0], {0, 0, 0}, 1);
  Required<engine::SpriteRenderer>(G_items[0]).sprite = Picture::Required(G_items[67]).sprite();
  Tween::LocalMove(G_items[0], {2.03f, -2.24f, 0}, 1).OnComplete([this] { PourJugBack(); });
}

void B_GamePlay::PourJugBack() {
  // Drag hides G_items[70] when the jug is pressed and shows it on release. A handle removed in
  // mid-drag would not get that release, so it is shown again here.
  G_items[70]->SetActive(true);
  ShowPourCount(waterCounetr < 3 ? std::to_string(waterCounetr + 1) + " of 4 layers: drag the jug again"
                                 : "All 4 layers poured!");
  // waterCounetr goes 0, 1, 2, 3 over the four pours. The first three give the jug a drag handle
  // and a live collider for another round; the fourth leaves the counter at 3 until
  // OffFreezerScene clears it.
  if (waterCounetr < 3) {
    ++waterCounetr;
    AddDrag(*G_items[0]);
    Required<Collider2D>(G_items[0]).SetEnabled(true);
    return;
  }
  Cues().PlayParticles("gameWin");
  Cues().Play("panelComplete");
  engine::Object& mould = *mouldData[selectedMouldes].mouldObject;
  // The full mould must stop reacting to contact, so its collider goes off and its body and
  // contact handler are removed.
  Required<Collider2D>(&mould).SetEnabled(false);
  RemoveIfPresent<engine::Rigidbody2D>(mould);
  RemoveIfPresent<Collisions>(mould);
  Tween::Move(G_items[0], {10, -1.91f, 0}, 1).OnComplete([this] {
    Cues().StopParticles("gameWin");
    Tween::Move(G_items[1], {1.84f, -2.32f, 0}, 1);
  });
}

void B_GamePlay::OffPouringScene() {
  if (SettingsOpen()) return;
  Cues().Play("buttonPress");
  panelScenes[1]->SetActive(false);
  engine::Object& holder = MouldHolder();
  holder.SetParent(&*panelScenes[2], true);
  // The 0.01-second move puts the holder at x -7 before the panel is shown; its callback then
  // slides it to 0 over 1.5 seconds. Showing the panel earlier could reveal the holder at its old
  // place.
  Tween::LocalMove(&holder, {-7, -3.3f, 0}, 0.01f).OnComplete([this] {
    Tween::LocalMove(&MouldHolder(), {0, -3.3f, 0}, 1.5f);
    panelScenes[2]->SetActive(true);
    G_items[3]->SetActive(true);
  });
  holder.localScale = {0.6f, 0.6f, 0};
  Cues().PlayParticles("RibbonUpdate");
  Cues().Play("panelComplete2");
}

// ---- Freezer ------------------------------------------------------------------------------------

void B_GamePlay::OnFreezerDoor() {
  if (SettingsOpen()) return;
  Cues().Play("afterDrag");
  Tween::MoveX(G_items[2], -8, 1);
  engine::Object& mould = *mouldData[selectedMouldes].mouldObject;
  // PourJugBack switched the mould's collider off, so it needs both a handle and a live collider
  // before it can be carried to the freezer.
  AddDrag(mould);
  Required<Collider2D>(&mould).SetEnabled(true);
  G_items[3]->SetActive(false);
  G_items[46]->SetActive(true);
  Required<Collider2D>(G_items[5]).SetEnabled(true);
}

void B_GamePlay::FreezerScene() {
  if (SettingsOpen()) return;
  G_items[46]->SetActive(false);
  // This starts a chain that needs no further input: the mould snaps into place, shakes, the door
  // slides back to x 0, and only then do the dials appear.
  Tween::LocalMove(mould_selected[selectedMouldes], {0, 6.48f, 0}, 0.1f).OnComplete([this] {
    FreezerMouldInside();
  });
}

void B_GamePlay::FreezerMouldInside() {
  Shake(mould_selected[selectedMouldes]);
  Tween::MoveX(G_items[2], 0, 1).OnComplete([this] { FreezerDoorClosed(); });
}

void B_GamePlay::FreezerDoorClosed() {
  Required<Collider2D>(G_items[2]).SetEnabled(false);
  G_items[6]->SetActive(true);
  G_items[69]->SetActive(true);
  G_items[3]->SetActive(false);
  Required<Collider2D>(G_items[5]).SetEnabled(true);
  ShowDialTaps();
}

// How far along each dial is. The two share six taps: the time takes one to five, and the
// temperature then takes the rest (the start control comes with its last tap).
void B_GamePlay::ShowDialTaps() {
  if (dialTaps.size() < 2) return;
  // The counters run one ahead of the taps. Two time taps leave timeSetCounter at 3, which gives
  // the temperature 7 - 3 = 4 taps.
  int timeTaps = timeSetCounter - 1, tempTaps = tempSetCounter - 1;
  dialTaps[0]->text = timeset ? "Time " + std::to_string(timeTaps) + "/5" : "Time: 1 to 5 taps";
  dialTaps[1]->text = timeset ? "Cold " + std::to_string(tempTaps) + "/" + std::to_string(7 - timeSetCounter) : "then cold";
}

void B_GamePlay::TimeSetting() {
  G_items[69]->SetActive(false);
  if (SettingsOpen()) return;
  Required<engine::ScalePulse>(G_items[7]).SetEnabled(false);
  Cues().Play("buttonPress");
  timeset = true;
  // The angle uses the counter before it is raised, so taps one to five turn the dial to -30, -60
  // and so on down to -150 degrees.
  Tween::Rotate(G_items[7], {0, 0, -30.0f * timeSetCounter}, 0.5f);
  ++timeSetCounter;
  // The fifth tap raises the counter to 6 and locks the time, which leaves a single tap for the
  // temperature.
  if (timeSetCounter >= 6) {
    G_items[63]->SetActive(true);
    Required<BoxCollider2D>(G_items[7]).SetEnabled(false);
  }
  // The temperature dial opens from the first time tap on, so the player may stop raising the time
  // at any count from one to five.
  Required<BoxCollider2D>(G_items[8]).SetEnabled(true);
  Required<engine::ScalePulse>(G_items[8]).SetEnabled(true);
  Tween::Fade(G_items[8], 1, 1);
  // The temperature is next (once the time is locked, the temperature dial's own hint shows).
  if (tempDialHint) tempDialHint->SetActive(tempSetCounter == 1 && !G_items[63]->activeSelf());
  ShowDialTaps();
}

void B_GamePlay::TempSetting() {
  if (SettingsOpen()) return;
  G_items[63]->SetActive(true);
  Cues().Play("buttonPress");
  Tween::Rotate(G_items[8], {0, 0, -30.0f * tempSetCounter}, 0.5f);
  ++tempSetCounter;
  // The limit depends on the time chosen. After three time taps it is 8 - 4 = 4, which the third
  // temperature tap reaches; the start control G_items[9] then appears.
  if (tempSetCounter >= 8 - timeSetCounter) {
    Required<BoxCollider2D>(G_items[8]).SetEnabled(false);
    Required<engine::ScalePulse>(G_items[8]).SetEnabled(false);
    G_items[9]->SetActive(true);
    G_items[63]->SetActive(false);
  }
  // The first temperature tap fixes the time, because another time tap would shift the limit this
  // dial is counting towards.
  if (timeset) Required<BoxCollider2D>(G_items[7]).SetEnabled(false);
  if (tempDialHint) tempDialHint->SetActive(false);
  ShowDialTaps();
}

void B_GamePlay::OnfreezerButton() {
  if (SettingsOpen()) return;
  // The freezing time in seconds follows the time dial: one tap leaves the counter at 2 and gives
  // 10 seconds, five taps leave it at 6 and give 30.
  const float T = static_cast<float>(5 * timeSetCounter);
  // G_items[15] and G_items[16] take over the angles the player set before the dial panel is
  // hidden. G_items[15] then turns back to zero over T, in step with the slider.
  G_items[15]->localRotation = G_items[7]->localRotation;
  G_items[16]->localRotation = G_items[8]->localRotation;
  Cues().Play("buttonPress");
  G_items[6]->SetActive(false);
  Required<BoxCollider2D>(G_items[8]).SetEnabled(false);
  RequiredParent(&RequiredParent(slider->gameObject())).SetActive(true);
  G_items[44]->SetActive(true);
  engine::Tween::FillAmount(&*slider, 1, T).SetEase(engine::Ease::Linear);
  Tween::LocalRotate(G_items[15], {0, 0, 0}, T).SetEase(engine::Ease::Linear);
  Cues().Play("Freezer");
  Cues().PlayParticles("Home");
  Tween::Fade(G_items[10], 1, T);
  // The slider, the dial and both fades share the duration T, so one callback, on the last fade,
  // is enough to end the freezing.
  Tween::Fade(G_items[11], 1, T).OnComplete([this] { FreezingDone(); });
}

void B_GamePlay::FreezingDone() {
  Cues().StopParticles("Home");
  Cues().Stop("Freezer");
  G_items[3]->SetActive(true);
  Required<Collider2D>(G_items[5]).SetEnabled(false);
  G_items[12]->SetActive(true);
  Required<BoxCollider2D>(G_items[12]).SetEnabled(true);
  MouldData& mould = mouldData[selectedMouldes];
  // One index walks both lists, so iceLayers needs an entry for each renderer. The fades last
  // timeSetCounter seconds, 2 to 6 depending on the dial.
  for (long i = 0; i < mould.iceSpriteRender.Length(); ++i) {
    mould.iceSpriteRender[i]->sprite = mould.iceLayers[i];
    engine::Tween::Fade(&*mould.iceSpriteRender[i], 1, static_cast<float>(timeSetCounter));
  }
}

void B_GamePlay::OnFreezerDoor2() {
  if (SettingsOpen()) return;
  Cues().Play("afterDrag");
  G_items[3]->SetActive(false);
  G_items[47]->SetActive(true);
  Tween::MoveX(G_items[2], -8, 1);
  // The first opening enabled G_items[5]; this one enables G_items[13] instead, and
  // ItemOutFromFreezer switches it off again so that the mould is taken out once.
  Required<BoxCollider2D>(G_items[13]).SetEnabled(true);
}

void B_GamePlay::ItemOutFromFreezer() {
  if (SettingsOpen()) return;
  Cues().PlayParticles("gameWin");
  Required<BoxCollider2D>(G_items[13]).SetEnabled(false);
  G_items[47]->SetActive(false);
  G_items[12]->SetActive(false);
  Required<BoxCollider2D>(G_items[12]).SetEnabled(false);
  // Mirrors the way in: the mould snaps down, shakes, and the door closes before G_items[14]
  // slides in.
  Tween::LocalMove(mould_selected[selectedMouldes], {0, -0.13f, 0}, 0.1f).OnComplete([this] { TakeOutLanded(); });
}

void B_GamePlay::TakeOutLanded() {
  Shake(mould_selected[selectedMouldes]);
  Cues().Play("afterDrag");
  Cues().PlayParticlesOnPostion("HiT", mould_selected[selectedMouldes]->position().xy());
  Tween::MoveX(G_items[2], 0, 1).OnComplete([this] { TakeOutDoorClosed(); });
}

void B_GamePlay::TakeOutDoorClosed() {
  Cues().PlayParticles("gameWin");
  Cues().Play("panelComplete2");
  Tween::Move(G_items[14], {1.84f, -2.32f, 0}, 1);
}

void B_GamePlay::OffFreezerScene() {
  if (SettingsOpen()) return;
  ShowAd();
  // Hides the same grandparent of the slider that OnfreezerButton showed.
  RequiredParent(&RequiredParent(slider->gameObject())).SetActive(false);
  panelScenes[2]->SetActive(false);
  engine::Object& holder = MouldHolder();
  holder.SetParent(&*panelScenes[3], true);
  holder.localPosition = {-1.38f, 3.29f, 0};
  holder.localScale = {0.6f, 0.6f, 0};
  panelScenes[3]->SetActive(true);
  engine::Object& mould = *mouldData[selectedMouldes].mouldObject;
  Required<Collider2D>(&mould).SetEnabled(false);
  mould.tag = "iceMould";
  // The pour counter starts again from zero, now to count the pieces that land in the bowl.
  waterCounetr = 0;
  G_items[55]->SetActive(true);
  Cues().PlayParticles("nextScene2");
  Cues().Play("panelComplete2");
}

// ---- Unmoulding ---------------------------------------------------------------------------------

void B_GamePlay::TrayHitScene() {
  if (SettingsOpen()) return;
  Cues().PlayParticles("IceDrop2");
  Cues().Play("jugHit");
  engine::Object& mould = *mouldData[selectedMouldes].mouldObject;
  // The mould must have at least four children here. These first four only shrink and stay in
  // place, which keeps the pieces at index 4 and above.
  for (int c = 0; c < 4; ++c) {
    engine::Object* inner = mould.GetChild(c);
    Cues().PlayParticlesOnPostion("IceDrop2", inner->position().xy());
    Tween::Scale(inner, {0, 0, 0}, 0.1f);
  }
  // The knock empties every cavity's picture at once: the pieces still to come show in front of
  // the tray from now on, so the player sees what is left to knock out.
  if (auto* tray = mould.GetComponent<engine::SpriteRenderer>())
    for (int c = 4; c < mould.childCount(); ++c)
      if (auto* r = mould.GetChild(c)->GetComponent<engine::SpriteRenderer>())
        r->sortingOrder = std::max(r->sortingOrder, tray->sortingOrder + 3);
  if (mould.childCount() < 5) return;
  // Giving the piece a new parent moves the following one up to index 4. With 8 children, four
  // knocks leave 4, and a fifth knock stops at the check above.
  engine::Object* piece = mould.GetChild(4);
  piece->SetParent(panelScenes[3]->GetChild(3), true);
  float rx = engine::Random::Range(-1.5f, 1.4f);
  float ry = engine::Random::Range(0.0f, 0.3f);
  engine::Ref<engine::Object> landing = piece;
  // The callback carries its own piece, since another knock may send off the next one before this
  // jump ends.
  Tween::LocalJump(piece, {rx, ry, 0}, 6, 1, 1).OnComplete([this, landing] { PieceLanded(landing); });
}

void B_GamePlay::PieceLanded(engine::Ref<engine::Object> piece) {
  Cues().Play("jugHit");
  Cues().PlayParticlesOnPostion("IceDrop2", piece->position().xy());
  Shake(piece);
  // The counter is raised on landing, not on the knock, so the station closes only when the fourth
  // piece is in the bowl. It then moves on to 4, and this branch is not entered again.
  if (waterCounetr == 3) {
    Required<BoxCollider2D>(G_items[53]).SetEnabled(false);
    // A spoon still held lets go here, so it leaves with its station instead of staying on screen.
    if (auto* drag = G_items[53]->GetComponent<Drag>()) drag->SetEnabled(false);
    G_items[55]->SetActive(false);
    MouldHolder().localPosition = {-7.38f, 3.29f, 0};
    // TrayHitScene made the bowl the piece's parent, so the bowl can be reached from any landed
    // piece.
    engine::Object* bowl = &RequiredParent(piece);
    Tween::Scale(bowl, {1, 1, 1}, 1);
    Tween::Move(bowl, {0.09f, -0.52f, 0}, 1);
    Tween::Move(G_items[54], {-8, 0, 0}, 1).OnComplete([this] {
      Tween::Move(G_items[17], {1.84f, -2.32f, 0}, 1);
    });
    Cues().PlayParticles("win1");
    Cues().Play("panelComplete2");
  }
  ++waterCounetr;
}

void B_GamePlay::OffTrayHitScene() {
  Cues().PlayParticles("nextSceen3");
  Cues().Play("panelComplete2");
  // The bowl stays under the hidden panelScenes[3] until MachineSelection fetches it from the same
  // slot, child 3.
  engine::Object* bowl = panelScenes[3]->GetChild(3);
  Cues().Play("buttonPress");
  panelScenes[3]->SetActive(false);
  panelScenes[4]->SetActive(true);
  Tween::LocalMove(bowl, {-20, 3.27f, 0}, 1);
}

// ---- Shaping machines ---------------------------------------------------------------------------

void B_GamePlay::MachineSelection(int m) {
  if (SettingsOpen()) return;
  selectedMachine = m;
  Cues().PlayParticles("win1");
  panelScenes[4]->SetActive(false);
  Cues().Play("buttonpress3");
  // Children 0 to 2 of this panel are the machines, selected by m; child 3 receives the ice
  // pieces.
  panelScenes[5]->GetChild(m)->SetActive(true);
  tempObj = panelScenes[3]->GetChild(3);
  tempObj->SetParent(&*panelScenes[5], true);
  // The very short scale works as a step of its own: the panel is shown in its callback, when the
  // bowl already has its smaller size.
  Tween::Scale(tempObj, {0.4f, 0.4f, 0}, 0.01f).OnComplete([this] { BowlArrivedAtMachine(); });
}

void B_GamePlay::BowlArrivedAtMachine() {
  G_items[48]->SetActive(true);
  Tween::LocalMove(tempObj, {-1.85f, 2.33f, 0}, 1);
  panelScenes[5]->SetActive(true);
  // Each tap on the bowl now sends IceParentChanger to this controller's object. parameterInt
  // keeps its default of -1, so no argument goes with it.
  auto* tap = tempObj->AddComponent<MyButton>();
  tap->targetObject = gameObject();
  tap->methodName = "IceParentChanger";
  Required<BoxCollider2D>(tempObj).SetEnabled(true);
  Cues().Play("panelComplete");
}

void B_GamePlay::IceParentChanger() {
  if (SettingsOpen()) return;
  Cues().Play("jugHit");
  if (tempObj->childCount() < 2) return;  // the bowl is empty (tapped during its exit)
  // Child 0 stays with the bowl, so the next piece is found at index 1 on each tap.
  engine::Object* piece = tempObj->GetChild(1);
  Cues().PlayParticlesOnPostion("iceDrop", piece->position().xy());
  const Landing& at = kLanding.at(selectedMachine);
  float rx = engine::Random::Range(at.xMin, at.xMax);
  float ry = engine::Random::Range(at.yMin, at.yMax);
  Tween::LocalJump(piece, {rx, ry, 0}, 6, 1, 1);
  piece->SetParent(panelScenes[5]->GetChild(3), true);
  // The piece drops into the machine: drawn behind it, it is gone from view once it lands.
  if (auto* picture = piece->GetComponent<engine::SpriteRenderer>())
    picture->sortingOrder = LowestOrder(*panelScenes[5]->GetChild(selectedMachine)) - 1;
  // IceCountr rises once for each piece moved, so 3 here means the fourth piece. The bowl then
  // leaves, and IceInMachine waits until it is gone.
  if (IceCountr == 3) {
    Cues().PlayParticles("gameWin");
    Cues().Play("panelComplete2");
    if (selectedMachine == 1) Tween::LocalMove(G_items[59], {0.57f, 5.43f, 0}, 1);
    G_items[48]->SetActive(false);
    Tween::Move(tempObj, {-20, 0, 0}, 1).OnComplete([this] { IceInMachine(); });
  }
  ++IceCountr;
}

void B_GamePlay::IceInMachine() {
  engine::Object* receiver = panelScenes[5]->GetChild(3);
  // The receiver must hold the four pieces by now; they fade almost at once, before the machine is
  // brought forward.
  for (int c = 0; c < 4; ++c) Tween::Fade(receiver->GetChild(c), 0, 0.01f);
  // Each machine has its own three objects: one is sent away, one grows into place, and one
  // appears when that move ends. They are 60, 56, 49 for machine 0, then 61, 57, 51 for machine 1
  // and 62, 58, 50 for machine 2.
  if (selectedMachine == 1) {
    Tween::Move(G_items[61], {-30, 0, 0}, 0.1f);
    Tween::LocalMove(G_items[59], {0.57f, 5.43f, 0}, 1);
    Required<BoxCollider2D>(G_items[64]).SetEnabled(true);
    Tween::Scale(G_items[57], {0.8f, 0.8f, 0.8f}, 1);
    Tween::LocalMove(G_items[57], {0.41f, -0.72f, 0}, 1).OnComplete([this] { G_items[51]->SetActive(true); });
  }
  if (selectedMachine == 0) {
    Required<BoxCollider2D>(G_items[28]).SetEnabled(true);
    Tween::Move(G_items[60], {-30, 0, 0}, 0.1f);
    Tween::Scale(G_items[56], {0.8f, 0.8f, 0.8f}, 1);
    Tween::LocalMove(G_items[56], {0.66f, 0.25f, 0}, 1).OnComplete([this] { G_items[49]->SetActive(true); });
  }
  if (selectedMachine == 2) {
    Tween::Move(G_items[62], {-30, 0, 0}, 0.1f);
    Tween::Scale(G_items[58], {0.9f, 0.9f, 0.9f}, 1);
    Tween::LocalMove(G_items[58], {0, -0.1f, 0}, 1).OnComplete([this] { G_items[50]->SetActive(true); });
  }
  G_items[25]->SetActive(true);
  Required<BoxCollider2D>(G_items[26]).SetEnabled(false);
}

void B_GamePlay::Machine3Start() {
  if (SettingsOpen()) return;
  Cues().Play("Freezer");
  particles[3]->Play();
  // The seven-second fade times the run; its callback ends the sound and particles started above
  // and hides G_items[50], which IceInMachine showed for machine 2.
  Tween::Fade(G_items[24], 1, 7).OnComplete([this] {
    Cues().PlayParticles("nextSceen3");
    Cues().Play("panelComplete2");
    Cues().Stop("Freezer");
    particles[3]->Stop();
    G_items[50]->SetActive(false);
    G_items[25]->SetActive(false);
    Tween::Move(G_items[27], {1.84f, -2.32f, 0}, 1);
  });
}

void B_GamePlay::MachineOf() {
  if (SettingsOpen()) return;
  Cues().PlayParticles("win2");
  Cues().Play("buttonPress");
  Cues().Play("panelComplete2");
  // Machines 0 and 2 go on to the filling station in panelScenes[6]. Machine 1 skips it and opens
  // the cone choice in panelScenes[7], where ConeFillOff also leads.
  if (selectedMachine == 0 || selectedMachine == 2) {
    panelScenes[5]->SetActive(false);
    panelScenes[6]->SetActive(true);
    anims[0]->SetEnabled(true);
  }
  if (selectedMachine == 1) {
    panelScenes[5]->SetActive(false);
    panelScenes[7]->SetActive(true);
    Tween::Move(G_items[19], {1.732f, 1.139f, 0}, 1);
  }
}

// ---- Cone -----------------------------------------------------------------------------------------

void B_GamePlay::BowlEmpty() {
  if (SettingsOpen()) return;
  Cues().Play("jugHit");
  anims[0]->SetEnabled(false);
  G_items[52]->SetActive(false);
  // G_items[34] stays visible from here until ConeFill hides it, as a portion on its way from bowl
  // to cone.
  G_items[34]->SetActive(true);
  G_items[35]->SetPosition({0.67f, -0.29f, 0});
  // The bowl's pictures are hidden from a higher index downwards, while ConeFill shows the cone's
  // from a lower index upwards.
  iceInBowl[b]->SetActive(false);
  --b;
}

void B_GamePlay::ConeFill() {
  if (SettingsOpen()) return;
  Cues().Play("jugHit");
  G_items[34]->SetActive(false);
  IceAtCone[y]->SetActive(true);
  ++y;
  conefillInd();
}

void B_GamePlay::conefillInd() {
  if (SettingsOpen()) return;
  ++con;
  // Only the call that brings con to exactly 5 goes on; the others just count.
  if (con != 5) return;
  G_items[35]->SetPosition({0.04f, -0.9f, 0});
  // The handle and collider go first, so a pointer still held cannot pull the object back while it
  // slides out.
  RemoveIfPresent<Drag>(*G_items[35]);
  Required<Collider2D>(G_items[35]).SetEnabled(false);
  Cues().PlayParticles("gameWin");
  Cues().Play("panelComplete2");
  // The delays set the order: G_items[35] and G_items[39] leave between 0.5 and 1.5 seconds,
  // G_items[40] settles between 1 and 2, and G_items[23] enters at 3.
  Tween::Move(G_items[23], {1.84f, -2.32f, 0}, 1).SetDelay(3);
  Tween::Move(G_items[35], {10, 0, 0}, 1).SetDelay(0.5f);
  Tween::Move(G_items[39], {10, 0, 0}, 1).SetDelay(0.5f);
  Tween::LocalMove(G_items[40], {0, -1.15f, 0}, 1).SetDelay(1);
  Tween::Scale(G_items[40], {1, 1, 1}, 0.5f).SetDelay(1);
}

void B_GamePlay::ConeFillOff() {
  if (SettingsOpen()) return;
  ShowAd();
  Cues().PlayParticles("NextScene");
  Cues().Play("panelComplete2");
  panelScenes[6]->SetActive(false);
  panelScenes[7]->SetActive(true);
}

void B_GamePlay::ConeSelection(int c) {
  if (SettingsOpen()) return;
  Cues().PlayParticles("NextScene");
  Cues().Play("buttonPress");
  Cues().Play("panelComplete2");
  Tween::LocalMove(G_items[32], {0, -2, 0}, 1);
  // G_items[65] shows at once and fades away about three seconds later.
  Tween::Fade(G_items[65], 1, 0.01f);
  Tween::Fade(G_items[65], 0, 0.01f).SetDelay(3);
  // ReshapeComplete needs the same index to find the cone's renderer again.
  selectedCone = c;
  panelScenes[7]->SetActive(false);
  panelScenes[8]->SetActive(true);
  coneShapes[c].coneRenderer->gameObject()->SetActive(true);
}

void B_GamePlay::ReshapeComplete() {
  if (SettingsOpen()) return;
  Cues().Play("buttonPress");
  Tween::Move(G_items[32], {20, 0, 0}, 1);
  Tween::Move(G_items[18], {1.84f, -2.32f, 0}, 1);
  Tween::Scale(G_items[68], {0.9f, 0.9f, 0}, 1);
  Tween::LocalMove(G_items[68], {0, -1.07f, 0}, 1);
  G_items[33]->SetActive(false);
  G_items[32]->SetActive(false);
  Cues().PlayParticles("gameWin");
  Cues().Play("panelComplete");
  // Without mask interaction the finished treat is drawn whole instead of being clipped by a
  // sprite mask.
  coneShapes[selectedCone].coneRenderer->maskInteraction = engine::MaskInteraction::None;
  // The piping bag comes in once the treat has settled: cream is optional, the order is judged as before.
  if (creamBag) Tween::LocalMove(creamBag, {0, 0, 0}, 0.8f).SetDelay(1);
}

void B_GamePlay::ToppingScene() {
  if (SettingsOpen()) return;
  Cues().Play("buttonPress");
  // The cream has to be copied before the load, while the treat and its line renderers still
  // exist.
  KeepPipedCream();
  LoadingManager::sceneName = "toppingScene";
  engine::World::Get().LoadScene("Loading");
}

void B_GamePlay::KeepPipedCream() {
  pipedCream.clear();
  engine::Object* treat = G_items[68].get();
  engine::Affine toTreat = treat->WorldMatrix().Inverse();
  float scale = std::sqrt(std::fabs(toTreat.a * toTreat.d - toTreat.b * toTreat.c));
  std::vector<engine::LineRenderer*> lines;
  // The lambda receives itself as its first argument so that it can call itself for children at
  // any depth.
  auto collect = [&](auto&& self, engine::Object& o) -> void {
    for (auto* l : o.GetComponents<engine::LineRenderer>()) lines.push_back(l);
    for (auto& child : o.children()) self(self, *child);
  };
  collect(collect, *treat);
  for (auto* line : lines) {
    // A line needs two points to have any length, so shorter ones are not kept.
    if (line->positionCount() < 2) continue;
    CreamLine kept{{}, line->startWidth * scale, line->endWidth * scale, line->color, line->sortingOrder};
    for (const engine::Vec3& p : line->positions) {
      engine::Vec2 at = line->useWorldSpace ? toTreat.Apply(p.xy()) : p.xy();
      kept.points.push_back({at.x, at.y, 0});
    }
    pipedCream.push_back(std::move(kept));
  }
}

}  // namespace icestand
