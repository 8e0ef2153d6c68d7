#include "game/ads/CountdownBreak.h"

#include "engine/services/Log.h"
#include "game/ads/AdsManager.h"

namespace icestand {

engine::Sequence CountdownBreak(engine::Ref<engine::Object> AdPanel, engine::Ref<engine::Text> AdTxt) {
  AdPanel->SetActive(true);
  co_await engine::Wait(1);
  AdTxt->text = "3";
  co_await engine::Wait(1);
  AdTxt->text = "2";
  co_await engine::Wait(1);
  AdTxt->text = "1";
  co_await engine::Wait(1);
  AdPanel->SetActive(false);
  engine::Log::Info("Ad");
  AdsManager::Instance->ShowInterstitial();
}

}  // namespace icestand
