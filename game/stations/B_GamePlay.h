#pragma once
// Scene wiring of B_GamePlay ("mouldSelection"). Every slot below is read through the checked
// accessor; "picture" means a SpriteRenderer or an Image on that object; "collider" any Collider2D,
// "box collider" a BoxCollider2D.
//
// panelScenes (10):
//   [0] mould choice panel, holds the mould buttons (SelectButton(i))
//   [1] pouring panel              [2] freezer panel
//   [3] unmoulding panel; child 3 is the bowl: box collider (off), one child of its own at index 0,
//       the ice pieces (pictures) are added after it
//   [4] machine choice panel (MachineSelection(0|1|2))
//   [5] machines panel; children 0, 1, 2 the machines (hidden), child 3 the empty receiver
//   [6] bowl-to-cone panel         [7] cone choice panel, under the Canvas (canvas units)
//   [8] reshaping panel            [9] shop panel, shown at scene start
// mould_selected[i]: mould i as shown; its parent is the mould holder that moves panel to panel.
// shopCharacters: hidden customer figures, one walks in. iceInBowl[0..4], IceAtCone[0..4].
// mouldData[i]: see MouldData.h. coneShapes[c]: see ConeShape.h. hints: see HintDetails.h.
// anims[0]: animator of the bowl-to-cone panel (disabled at start).
// particles: [0] jug's water stream, [1] machine 0, [2] machine 1, [3] machine 2, [4] the cream
//   sprinkles of the piping bag (DragDrop2D).
// creamBag: the piping bag's holder, waiting off screen; slid to its local origin once the shape is done.
//   The cream lines piped on the treat (under G_items[68], whose origin is the cone's centre) go
//   with it to the topping scene in `pipedCream`.
// pourCounter: Text on the canvas, shown with the pouring panel: the layers poured so far.
// dialTaps: [0] the time dial's, [1] the temperature dial's tap count (Text, on the canvas, shown
//   with the dial panel). tempDialHint: a hand at the temperature dial, shown once the time is set
//   until the temperature is first tapped (hidden at start).
// slider: Image (fill 0 at start) whose grandparent is the bar's frame (hidden at start).
// AdPanel: countdown panel (hidden). AdTxt: Text inside it.
//
// Setting opens the settings panel of this scene's settingManager (its settingPannel); the scene
// holds no main-menu controller. Home and Setting are wired to the home and settings controls.
// panelScenes[3] must keep the bowl at child 3: the mould holder is appended after its children.
// mould_selected[i] and mouldData[i].mouldObject are best the same object (the one dragged).
//
// G_items (71 entries; 4, 36, 41, 42, 43 unused, may be null):
//   [0]  the jug, tag "Jug": SpriteRenderer, collider (on), Drag at start
//   [1]  next control of pouring (-> OffPouringScene), off screen
//   [2]  freezer door: collider; moved along x to -8 (open) and 0 (closed)
//   [3]  shown while the door waits to be opened
//   [5]  collider switched on (door opened / mould inside) and off (freezing ended)
//   [6]  dial panel, hidden at start
//   [7]  time dial (-> TimeSetting): box collider (on), ScalePulse, picture
//   [8]  temperature dial (-> TempSetting): box collider (off), ScalePulse (disabled), picture alpha 0
//   [9]  shown when the temperature dial locks (a good home for the start control -> OnfreezerButton,
//        inside the dial panel [6] so that starting hides it)
//   [10], [11] pictures faded in while freezing (alpha 0)
//   [12] shown with its box collider on when freezing ends (-> OnFreezerDoor2 fits)
//   [13] box collider on from the second door opening until the mould is out (-> ItemOutFromFreezer)
//   [14] next control of the freezer (-> OffFreezerScene)
//   [15] display hand of the time dial    [16] display hand of the temperature dial
//   [17] next control of unmoulding (-> OffTrayHitScene)
//   [18] next control of reshaping (-> ToppingScene)
//   [19] the order hint, tag "Hint" (hidden): box collider, machienOnAtmouseDown, hints' pictures on it
//   [20] next control of machine 0 (-> MachineOf)
//   [21] shown when the order hint has arrived
//   [22] next control of machine 1 (-> MachineOf)
//   [23] next control of cone filling (-> ConeFillOff)
//   [24] machine 2's product picture (alpha 0)
//   [25] shown while the ice is in a machine     [26] box collider switched off when the ice is in
//   [27] next control of machine 2 (-> MachineOf)
//   [28] box collider switched on when the ice is in machine 0 (machine 0's run button fits)
//   [29] machine 0's product picture (alpha 0, raised by the run animation)
//   [30] machine 1's product picture (likewise)
//   [31] banner of the mould panel, dropped in along local y to 415
//   [32] moved in at cone choice (local (0, -2, 0)), sent away when reshaping is done
//   [33] hidden when reshaping is done      [34] the scoop on the spoon (hidden)
//   [35] the spoon, tag "spoon": collider, Drag
//   [37] bowl target: trigger collider (on), Collisions    [38] cone target: trigger collider (off), Collisions
//   [39] the bowl, sent away when the cone is full   [40] the filled cone, brought to the middle
//   [44] shown when freezing starts
//   [45] picture (alpha 0) faded in when the mould reaches the pouring panel
//   [46] shown while the mould is to be carried in    [47] shown while the frozen mould is to be taken out
//   [48] shown while the bowl is to be tapped
//   [49] machine 0 ready   [50] machine 2 ready (its start control -> Machine3Start fits)   [51] machine 1 ready
//   [52] hidden at the first scoop
//   [53] box collider switched off when unmoulding completes   [54] sent to (-8, 0, 0) then
//   [55] shown while unmoulding runs
//   [56], [57], [58] output of machine 0, 1, 2       [59] part of machine 1, moved up
//   [60], [61], [62] part of machine 0, 1, 2 sent off screen
//   [63] shown while the temperature dial is to be turned
//   [64] box collider switched on when the ice is in machine 1 (machine 1's run button fits)
//   [65] picture (alpha 0) shown for 3 s after the cone choice
//   [66] SpriteRenderer showing the jug's pouring picture  [67] ... its upright picture
//   [68] scaled down and moved when reshaping is done
//   [69] shown while the time dial is to be turned
//   [70] shown after each pour; hidden while the jug is held

#include <string>

#include "engine/core/Component.h"
#include "game/ads/CountdownBreak.h"
#include "engine/core/Object.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/stations/ConeShape.h"
#include "game/stations/HintDetails.h"
#include "game/stations/MouldData.h"

namespace icestand {

// The gameplay scene's controller: slot tables, the customer's order, and one operation per
// step of every station, chained through tween completions.
class B_GamePlay : public engine::Component, public CountdownBreak {
  ICE_COMPONENT(B_GamePlay, engine::Component)
 public:
  using Objects = engine::Slots<engine::Ref<engine::Object>>;

  Objects panelScenes;
  Objects mould_selected;
  Objects G_items;
  Objects shopCharacters;
  Objects iceInBowl;
  Objects IceAtCone;
  engine::Slots<MouldData> mouldData;
  HintDetails hints;
  engine::Slots<engine::Ref<engine::Animator>> anims;
  engine::Ref<engine::Image> slider;
  static inline int ActiveconeInd = 0;
  static inline int ActiveIceShapeInd = 0;
  static inline int activeRibbonInd = 0;
  int IceCountr = 0;
  engine::Slots<engine::Ref<engine::ParticleSystem>> particles;
  static inline int selectedMouldes = 0;
  static inline int selectedMachine = 0;
  static inline int selectedCone = 0;
  // The cream the player piped, in the cone's own units (origin at its centre): kept on the treat
  // in the topping scene. Set when leaving for it, emptied at every start of this scene.
  struct CreamLine {
    std::vector<engine::Vec3> points;
    float startWidth = 0, endWidth = 0;
    engine::Color color;
    int sortingOrder = 0;
  };
  static inline std::vector<CreamLine> pipedCream;
  int waterCounetr = 0;
  int timeSetCounter = 1;
  int tempSetCounter = 1;
  engine::Slots<ConeShape> coneShapes;
  static inline engine::Ref<B_GamePlay> _instance;
  bool timeset = false;
  engine::Ref<engine::Object> tempObj;
  int b = 4;
  int y = 0;
  int con = 0;
  engine::Ref<engine::Object> creamBag;
  engine::Slots<engine::Ref<engine::Text>> dialTaps;
  engine::Ref<engine::Text> pourCounter;
  engine::Ref<engine::Object> tempDialHint;

  void Start() override;
  void OnDestroy() override;

  // Shop and mould choice.
  void ShopSceneOf();
  void SelectButton(int i);
  // Pouring.
  void PouringTask();
  void OffPouringScene();
  // Freezer.
  void OnFreezerDoor();
  void FreezerScene();
  void TimeSetting();
  void TempSetting();
  void OnfreezerButton();
  void OnFreezerDoor2();
  void ItemOutFromFreezer();
  void OffFreezerScene();
  // Unmoulding.
  void TrayHitScene();
  void OffTrayHitScene();
  // Shaping machines.
  void MachineSelection(int m);
  void IceParentChanger();
  void Machine3Start();
  void MachineOf();
  // Cone.
  void BowlEmpty();
  void ConeFill();
  void conefillInd();
  void ConeFillOff();
  void ConeSelection(int c);
  void ReshapeComplete();
  void ToppingScene();
  // Shell.
  void Home();
  void Setting();

  // The countdown break before an interstitial: AdTimer (CountdownBreak) runs when one is ready.
  void ShowAd();

  static void Reflect(engine::TypeBuilder<B_GamePlay>& t) {
    t.Field("panelScenes", &B_GamePlay::panelScenes)
        .Field("mould_selected", &B_GamePlay::mould_selected)
        .Field("G_items", &B_GamePlay::G_items)
        .Field("shopCharacters", &B_GamePlay::shopCharacters)
        .Field("iceInBowl", &B_GamePlay::iceInBowl)
        .Field("IceAtCone", &B_GamePlay::IceAtCone)
        .Field("mouldData", &B_GamePlay::mouldData)
        .Field("hints", &B_GamePlay::hints)
        .Field("anims", &B_GamePlay::anims)
        .Field("slider", &B_GamePlay::slider)
        .Field("IceCountr", &B_GamePlay::IceCountr)
        .Field("particles", &B_GamePlay::particles)
        .Field("waterCounetr", &B_GamePlay::waterCounetr)
        .Field("timeSetCounter", &B_GamePlay::timeSetCounter)
        .Field("tempSetCounter", &B_GamePlay::tempSetCounter)
        .Field("coneShapes", &B_GamePlay::coneShapes)
        .Field("timeset", &B_GamePlay::timeset)
        .Field("AdPanel", static_cast<engine::Ref<engine::Object> B_GamePlay::*>(&B_GamePlay::AdPanel))
        .Field("AdTxt", static_cast<engine::Ref<engine::Text> B_GamePlay::*>(&B_GamePlay::AdTxt))
        .Field("tempObj", &B_GamePlay::tempObj)
        .Field("b", &B_GamePlay::b)
        .Field("y", &B_GamePlay::y)
        .Field("con", &B_GamePlay::con)
        .Field("creamBag", &B_GamePlay::creamBag)
        .Field("dialTaps", &B_GamePlay::dialTaps)
        .Field("pourCounter", &B_GamePlay::pourCounter)
        .Field("tempDialHint", &B_GamePlay::tempDialHint);
    t.Op("ShopSceneOf", &B_GamePlay::ShopSceneOf)
        .Op("SelectButton", &B_GamePlay::SelectButton)
        .Op("PouringTask", &B_GamePlay::PouringTask)
        .Op("OffPouringScene", &B_GamePlay::OffPouringScene)
        .Op("OnFreezerDoor", &B_GamePlay::OnFreezerDoor)
        .Op("FreezerScene", &B_GamePlay::FreezerScene)
        .Op("TimeSetting", &B_GamePlay::TimeSetting)
        .Op("TempSetting", &B_GamePlay::TempSetting)
        .Op("OnfreezerButton", &B_GamePlay::OnfreezerButton)
        .Op("OnFreezerDoor2", &B_GamePlay::OnFreezerDoor2)
        .Op("ItemOutFromFreezer", &B_GamePlay::ItemOutFromFreezer)
        .Op("OffFreezerScene", &B_GamePlay::OffFreezerScene)
        .Op("TrayHitScene", &B_GamePlay::TrayHitScene)
        .Op("OffTrayHitScene", &B_GamePlay::OffTrayHitScene)
        .Op("MachineSelection", &B_GamePlay::MachineSelection)
        .Op("IceParentChanger", &B_GamePlay::IceParentChanger)
        .Op("Machine3Start", &B_GamePlay::Machine3Start)
        .Op("MachineOf", &B_GamePlay::MachineOf)
        .Op("BowlEmpty", &B_GamePlay::BowlEmpty)
        .Op("ConeFill", &B_GamePlay::ConeFill)
        .Op("conefillInd", &B_GamePlay::conefillInd)
        .Op("ConeFillOff", &B_GamePlay::ConeFillOff)
        .Op("ConeSelection", &B_GamePlay::ConeSelection)
        .Op("ReshapeComplete", &B_GamePlay::ReshapeComplete)
        .Op("ToppingScene", &B_GamePlay::ToppingScene)
        .Op("ShowAd", &B_GamePlay::ShowAd)
        .Op("Home", &B_GamePlay::Home)
        .Op("Setting", &B_GamePlay::Setting);
  }

 private:
  void KeepPipedCream();
  void ShowPourCount(const std::string& line);
  void ShowDialTaps();
  // The order draw and its display.
  void RandomIndex();
  void SetRandomItemsForHints();

  // Completion steps of the tween chains.
  void ShopWalkInDone();
  void PourArrived();
  void PourLayerFull();
  void PourJugBack();
  void FreezerMouldInside();
  void FreezerDoorClosed();
  void FreezingDone();
  void TakeOutLanded();
  void TakeOutDoorClosed();
  void PieceLanded(engine::Ref<engine::Object> piece);
  void BowlArrivedAtMachine();
  void IceInMachine();

  engine::Object& MouldHolder();
};

}  // namespace icestand
