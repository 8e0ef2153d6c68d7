#include "game/ads/CountdownBreak.h"

#include "engine/services/Log.h"
#include "game/ads/AdsManager.h"

namespace icestand {

// The references come by value: the sequence outlives the call that starts it.
engine::Sequence CountdownBreak(engine::Ref<engine::Object> panel, engine::Ref<engine::Text> text) {
  panel->SetActive(true);
  co_await engine::Wait(1);
  text->text = "3";
  co_await engine::Wait(1);
  text->text = "2";
  co_await engine::Wait(1);
  text->text = "1";
  co_await engine::Wait(1);
  panel->SetActive(false);
  engine::Log::Info("Ad", "the countdown break is over: the interstitial is asked for");
  AdsManager::Instance->ShowInterstitial();
}

}  // namespace icestand
