#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/topping/FinalFlavour.h"

namespace icestand {

// The topping scene's controller: shows the order, decorates the treat (cone, face, ribbon,
// sauce, fruit) and judges it against the order when it is served.
class C_ToppingManager : public engine::Component {
  ICE_COMPONENT(C_ToppingManager, engine::Component)
 public:
  using Objects = engine::Slots<engine::Ref<engine::Object>>;
  using Sprites = engine::Slots<const engine::Sprite*>;

  Objects objectPanels;  // entry 0 is the sauce panel
  Objects MainButtons;   // MainButtons[p] opens objectPanels[p]
  Objects T_items;       // the slot table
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
  engine::Ref<engine::Object> AdPanel;
  engine::Ref<engine::Text> AdTxt;
  static inline engine::Ref<C_ToppingManager> instance;
  int click1 = 0;
  int selectedFlavourInd = 0;
  int fruit_ind = -1;
  bool canAddFruit = false;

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
        .Field("AdPanel", &C_ToppingManager::AdPanel)
        .Field("AdTxt", &C_ToppingManager::AdTxt)
        .Field("click1", &C_ToppingManager::click1)
        .Field("selectedFlavourInd", &C_ToppingManager::selectedFlavourInd)
        .Field("fruit_ind", &C_ToppingManager::fruit_ind)
        .Field("canAddFruit", &C_ToppingManager::canAddFruit)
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
  void ShowAd();  // the countdown break's hook; ads come later
  void SayWhatDiffers(bool cone, bool ice, bool ribbon);
};

}  // namespace icestand
