#pragma once
// Scene wiring of C_ToppingManager ("toppingScene"). Every slot below is read through the checked
// accessor; "picture" means a SpriteRenderer or an Image on that object; "button" a screen Button
// (pressable or not, never hidden by it); "world button" a MyButton sending its operation here.
//
// objectPanels (5): [0] sauce panel, shown at scene start; [1] cone, [2] face, [3] ribbon,
//   [4] fruit panel (hidden). MainButtons[p]: the tab that opens objectPanels[p] (buttons).
// bottleButtons[b] (-> BottleClick(b)), coneButtons[c] (-> ConeUpdate(c)): buttons; the face,
//   ribbon and fruit panels' buttons send ConefceUpdate, RibbonUpdate and FruiteSelected.
// SliderBottleColor: the sauce gauge (Image), filled as a bottle pours, then faded out.
// tempFruiteObj: hidden template of a fruit piece (picture), copied under the parent of T_items[1].
// BottleSprites[b], bottleColor[b]: bottle b and its gauge colour. coneSprites[c], coneFce[f],
//   ConeRibbon[r], ConeFruit[k]: what the choices show. hintConeSprites, HintconeIceSprites,
//   HintribbonSprites: the order's cone, ice and ribbon, by the gameplay scene's order draw.
//   coneIceShape[s]: the plain ice, by cone shape. flavours[s]: see FinalFlavour.h.
// AdPanel: countdown panel (hidden). AdTxt: Text inside it.
// sauceHint: the hand over the bottles, placed at scene start over the bottle of the order's sauce
//   (keeping its offset from bottleButtons[0]; bottleButtons[b] is bottle b). bellHint (hidden): says
//   that one more panel opening brings the finish bell, shown while exactly that is missing.
// "stand (1)" (found by name) holds the treat; it is scaled and moved for the result screen.
//
// T_items (42 entries; 8, 10, 24, 28, 36 unused, may be null):
//   [0]  the bottle, tag "bottle": picture, box collider (off), body; brought in with a Drag when
//        a bottle is chosen, turned over to pour and raised away
//   [1]  the flying cone: picture of the chosen cone, jumps onto the stand, then parked off screen;
//        its parent takes the fruit pieces
//   [2]  the order's cone   [3] the order's ribbon   [4] the order's ice: pictures on the hint
//   [5]  the ice on the cone: picture (the plain ice, then the sauced one), trigger box collider
//        (off) with Collisions: the bottle's target, on while a bottle is chosen
//   [6]  the cone on the stand: picture          [7] the ribbon on the treat: picture (hidden)
//   [9]  the face on the treat: picture (hidden)
//   [11] the chosen bottle on the sauce panel: picture
//   [12] the sauce layer: picture of the sauced ice (judged), box collider (on), world button
//        (-> GenerateFruite); gets a polygon collider fitted to its sprite at the first pour
//   [13] the pour, moved down along local y while a bottle pours
//   [14] the sauce panel's done control: button (-> CompleteBottleWork), picture faded out
//   [15] shown when a pour is done (hidden)
//   [16], [17], [18], [19] the cone, face, ribbon and fruit tabs: buttons (not pressable at start),
//        made pressable and faded in when the sauce is done
//   [20], [21], [22], [23] ticks on the cone, face, fruit and ribbon tabs (hidden), shown once chosen
//   [25] the finish bell (hidden, -> NextToShop): picture, box collider (on); shown after the fifth
//        panel opening, its renderer and collider switched off when serving
//   [26] the judged cone (the cone on the stand)  [27] the judged ribbon (the ribbon on the treat)
//   [29] the tabs   [30] the panels: hidden when serving   [31] the result screen (hidden)
//   [32] the win display   [33] the lose display (hidden)   [34] the title, hidden by a panel
//   [35] the fruit hint (hidden), shown at a random spot when a fruit is chosen
//   [37] next customer (-> Replay)   [38] home (-> Home)   [39] try again (-> Replay): world
//        buttons with box colliders (off until the judging); a win puts [37] in [39]'s place
//   [40] the drag hint (hidden), shown while the bottle is to be carried onto the ice
//   [41] the bottle hint, shown while a bottle is to be chosen
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "game/ads/CountdownBreak.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/topping/FinalFlavour.h"

namespace icestand {

// The topping scene's controller: shows the order, decorates the treat (cone, face, ribbon,
// sauce, fruit) and judges it against the order when it is served.
class C_ToppingManager : public engine::Component, public CountdownBreak {
  ICE_COMPONENT(C_ToppingManager, engine::Component)
 public:
  using Objects = engine::Slots<engine::Ref<engine::Object>>;
  using Sprites = engine::Slots<const engine::Sprite*>;

  Objects objectPanels;  // entry 0 is the sauce panel
  Objects MainButtons;   // MainButtons[p] opens objectPanels[p]
  Objects T_items;       // the slot table (see the top of this file)
  Objects bottleButtons;
  Objects coneButtons;
  int click = 0;
  engine::Ref<engine::Image> SliderBottleColor;  // the sauce gauge
  Sprites BottleSprites;
  Sprites bottleColor;
  Sprites coneFce;
  Sprites maskSprites;
  Sprites coneSprites;
  Sprites ConeRibbon;
  Sprites ConeFruit;
  Sprites HintribbonSprites;
  Sprites HintconeIceSprites;
  Sprites hintConeSprites;
  Sprites coneIceShape;  // the plain ice, by cone shape
  engine::Ref<engine::Object> tempFruiteObj;
  engine::Slots<FinalFlavour> flavours;  // the sauced ice, by cone shape
  bool buttonActive = false;
  bool bottleclick = false;
  static inline engine::Ref<C_ToppingManager> instance;
  int click1 = 0;
  int selectedFlavourInd = 0;
  int fruit_ind = -1;
  bool canAddFruit = false;
  engine::Ref<engine::Object> sauceHint;
  engine::Ref<engine::Object> bellHint;

  void Start() override;
  void OnDestroy() override;

  // Cone, face, ribbon and the choice panels.
  void ConeUpdate(int c);
  void ConefceUpdate(int face);
  void RibbonUpdate(int r);
  void ObjectPanelsOnOff(int p);
  // Sauce bottles.
  void BottleClick(int b);
  void bottleButtonOff();
  void BottleHit();
  void CompleteBottleWork();
  // Fruit.
  void FruiteSelected(int ind);
  void GenerateFruite();
  // Serving and the result screen.
  void NextToShop();
  void FinalProduct();
  void Home();
  void Replay();

  // The countdown break before an interstitial: AdTimer (CountdownBreak) runs when one is ready.
  void ShowAd();

  static void Reflect(engine::TypeBuilder<C_ToppingManager>& t) {
    t.Field("objectPanels", &C_ToppingManager::objectPanels)
        .Field("MainButtons", &C_ToppingManager::MainButtons)
        .Field("T_items", &C_ToppingManager::T_items)
        .Field("bottleButtons", &C_ToppingManager::bottleButtons)
        .Field("coneButtons", &C_ToppingManager::coneButtons)
        .Field("click", &C_ToppingManager::click)
        .Field("SliderBottleColor", &C_ToppingManager::SliderBottleColor)
        .Field("BottleSprites", &C_ToppingManager::BottleSprites)
        .Field("bottleColor", &C_ToppingManager::bottleColor)
        .Field("coneFce", &C_ToppingManager::coneFce)
        .Field("maskSprites", &C_ToppingManager::maskSprites)
        .Field("coneSprites", &C_ToppingManager::coneSprites)
        .Field("ConeRibbon", &C_ToppingManager::ConeRibbon)
        .Field("ConeFruit", &C_ToppingManager::ConeFruit)
        .Field("HintribbonSprites", &C_ToppingManager::HintribbonSprites)
        .Field("HintconeIceSprites", &C_ToppingManager::HintconeIceSprites)
        .Field("hintConeSprites", &C_ToppingManager::hintConeSprites)
        .Field("coneIceShape", &C_ToppingManager::coneIceShape)
        .Field("tempFruiteObj", &C_ToppingManager::tempFruiteObj)
        .Field("flavours", &C_ToppingManager::flavours)
        .Field("buttonActive", &C_ToppingManager::buttonActive)
        .Field("bottleclick", &C_ToppingManager::bottleclick)
        .Field("AdPanel", static_cast<engine::Ref<engine::Object> C_ToppingManager::*>(&C_ToppingManager::AdPanel))
        .Field("AdTxt", static_cast<engine::Ref<engine::Text> C_ToppingManager::*>(&C_ToppingManager::AdTxt))
        .Field("click1", &C_ToppingManager::click1)
        .Field("selectedFlavourInd", &C_ToppingManager::selectedFlavourInd)
        .Field("fruit_ind", &C_ToppingManager::fruit_ind)
        .Field("canAddFruit", &C_ToppingManager::canAddFruit)
        .Field("sauceHint", &C_ToppingManager::sauceHint)
        .Field("bellHint", &C_ToppingManager::bellHint)
        .Op("ConeUpdate", &C_ToppingManager::ConeUpdate)
        .Op("ConefceUpdate", &C_ToppingManager::ConefceUpdate)
        .Op("RibbonUpdate", &C_ToppingManager::RibbonUpdate)
        .Op("ObjectPanelsOnOff", &C_ToppingManager::ObjectPanelsOnOff)
        .Op("BottleClick", &C_ToppingManager::BottleClick)
        .Op("bottleButtonOff", &C_ToppingManager::bottleButtonOff)
        .Op("BottleHit", &C_ToppingManager::BottleHit)
        .Op("CompleteBottleWork", &C_ToppingManager::CompleteBottleWork)
        .Op("FruiteSelected", &C_ToppingManager::FruiteSelected)
        .Op("GenerateFruite", &C_ToppingManager::GenerateFruite)
        .Op("NextToShop", &C_ToppingManager::NextToShop)
        .Op("FinalProduct", &C_ToppingManager::FinalProduct)
        .Op("ShowAd", &C_ToppingManager::ShowAd)
        .Op("Home", &C_ToppingManager::Home)
        .Op("Replay", &C_ToppingManager::Replay);
  }

 private:
  // Completion steps of the cone jump and of a bottle's flight and pour.
  void ConeLanded(int c);
  void BottleArrived(int b);
  void BottleUpsideDown();
  void GaugeFull();
  void GaugeFaded();
  void BottleRaised();
  void PourDone();

  void ColorBottleStatus(bool status);
  void ComparsionStart();
  int OrderSauce() const;
  void ShowPipedCream();
  void SayWhatDiffers(bool cone, bool ice, bool ribbon);
};

}  // namespace icestand
