/*
 * Sets one shared flag, not a count: the latest enable or disable decides.
 */
#include "game/ads/AdsPanelOpen.h"

namespace icestand {

ICE_REGISTER(AdsPanelOpen)

void AdsPanelOpen::OnEnable() { IsAdsPanelOpen = true; }

void AdsPanelOpen::OnDisable() { IsAdsPanelOpen = false; }

}  // namespace icestand
