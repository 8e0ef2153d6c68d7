// What comes over the scenes: the age consent dialog, the countdown break, the full-screen test
// ads and the house ads. The bot answers each as a person would: it slides to an age and
// continues, waits out the countdown, and closes an ad with its close control once that shows.
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/testads/TestAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/CrossPromotionManager.h"
#include "game/autoplay/Bot.h"
#include "game/autoplay/Controls.h"

namespace icestand::autoplay {

namespace {
constexpr double kReadAd = 0.6;  // a look at the close control before pressing it
}

std::optional<Bot::Step> Bot::AdsInTheWay() {
  if (auto* net = engine::ads::TestAdNetwork::Current(); net && net->showing()) {
    const auto& ad = *net->showing();
    if (!ad.closeShown()) {
      adCloseSeenAt_ = -1;
      return Wait("ad", ad.rewarded ? "the reward" : "the ad's close control");
    }
    if (adCloseSeenAt_ < 0) adCloseSeenAt_ = now_;
    if (ad.kind == engine::ads::AdKind::Interstitial) Shoot("09-test-ad");
    if (ad.rewarded) Shoot("21-rewarded-ad");
    if (now_ - adCloseSeenAt_ < kReadAd) return Wait("ad", "a look at the ad");
    return TapScreen("ad", "a press on the ad's close control", net->closeControl().Centre());
  }
  // Another network's full-screen ad (in the page, the browser's) pauses the game until it ends.
  if (engine::World::Get().paused()) {
    adCloseSeenAt_ = -1;
    return Wait("ad", "the ad to end");
  }
  // A house ad: its panel covers the scene (and marks an ads panel open) until its close control is pressed.
  engine::Object* house = CrossPromotionManager::Instance ? CrossPromotionManager::Instance->interstitialADObject.get() : nullptr;
  if (house && house->activeInHierarchy()) {
    engine::Object* close = ControlCalling(house, "OnCrossPromotionInterstitialADClosed");
    if (!close) return Wait("ad", "the house ad's close control");
    if (adCloseSeenAt_ < 0) adCloseSeenAt_ = now_;
    if (now_ - adCloseSeenAt_ < kReadAd) return Wait("ad", "a look at the house ad");
    return Tap("ad", "a press on the house ad's close control", close);
  }
  adCloseSeenAt_ = -1;
  if (AdsPanelOpen::IsAdsPanelOpen) {
    Shoot("08-countdown");
    return Wait("break", "the countdown");
  }
  if (ConsentShown()) return Consent();
  return std::nullopt;
}

// The dialog's slider is dragged from its knob to the chosen age, then continue is pressed.
Bot::Step Bot::Consent() {
  ConsentManager* consent = ConsentShown();
  auto* slider = consent->gameObject()->GetComponentInChildren<engine::Slider>();
  auto* track = slider ? slider->GetComponent<engine::Image>() : nullptr;
  if (!track) return Wait("consent", "the age slider");
  if (age_ <= 0) age_ = 8 + Pick(60);
  if (std::lround(slider->value) != age_) {
    engine::Object* bar = slider->gameObject();
    auto along = [&](float value) {
      float span = slider->maxValue - slider->minValue;
      float t = span != 0 ? (value - slider->minValue) / span : 0;
      // Kept a little inside the track, where a finger on the knob still presses the track.
      t = std::fmin(std::fmax(t, 0.02f), 0.98f);
      engine::Vec2 p = bar->WorldMatrix().Apply({(t - 0.5f) * track->size.x, 0});
      return engine::Vec3{p.x, p.y, 0};
    };
    engine::Vec3 from = along(slider->value), to = along(static_cast<float>(age_));
    Action a{bar, [from, to] { return Gesture::Drag({ScreenPoint(from), ScreenPoint(to)}, 0.6f, 0.2f); }, from,
             nullptr, {}, {}};
    return {"consent", "the age slid to " + std::to_string(age_), std::move(a)};
  }
  engine::Object* go = consent->continueButton ? consent->continueButton->gameObject() : nullptr;
  if (!go) return Wait("consent", "the continue button");
  Shoot("01-consent");
  return Tap("consent", "a press on continue", go);
}

}  // namespace icestand::autoplay
