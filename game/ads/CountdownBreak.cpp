/*
 * Runs the countdown as a coroutine suspended at each wait. It uses this object's fields after
 * every wait, so the object has to outlive the sequence.
 */
#include "game/ads/CountdownBreak.h"

#include "engine/services/Log.h"
#include "game/ads/AdsManager.h"

namespace icestand {

engine::Sequence CountdownBreak::AdTimer() {
  AdPanel->SetActive(true);
  co_await engine::Wait(1);
  AdTxt->text = "3";
  co_await engine::Wait(1);
  AdTxt->text = "2";
  co_await engine::Wait(1);
  AdTxt->text = "1";
  co_await engine::Wait(1);
  AdPanel->SetActive(false);
  engine::Log::Info("Ad", "the countdown break is over: the interstitial is asked for");
  AdsManager::Instance->ShowInterstitial();
}

}  // namespace icestand
