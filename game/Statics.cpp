/*
 * Assigns start values to static fields of three classes. The values are written out a second time
 * here, so a changed initializer at a declaration has to be changed here too.
 */
#include "game/Statics.h"

#include "game/ads/AdsPanelOpen.h"
#include "game/app/LoadingManager.h"
#include "game/stations/B_GamePlay.h"

namespace icestand {

void ResetStatics() {
  LoadingManager::sceneName = "mainMenu";
  LoadingManager::notFirstLoading = false;
  LoadingManager::adHookCalls = 0;
  AdsPanelOpen::IsAdsPanelOpen = false;
  B_GamePlay::ActiveconeInd = 0;
  B_GamePlay::ActiveIceShapeInd = 0;
  B_GamePlay::activeRibbonInd = 0;
  B_GamePlay::selectedMouldes = 0;
  B_GamePlay::selectedMachine = 0;
  B_GamePlay::selectedCone = 0;
  B_GamePlay::pipedCream.clear();
}

}  // namespace icestand
