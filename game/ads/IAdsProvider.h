#pragma once
#include <functional>
#include <string>

namespace icestand {

// An ad callback: receives one text ("Interstitial Shown", "Reward received"). Empty means absent.
using AdCallback = std::function<void(const std::string&)>;

// The three callbacks a show hands over, kept until its ad ends.
struct AdCallbacks {
  AdCallback onComplete, onSkipped, onFailed;
  // Clears all three, then calls the completion callback (if any) with `text`.
  void Complete(const std::string& text) {
    AdCallback call = std::move(onComplete);
    *this = {};
    if (call) call(text);
  }
};

// The contract every ad provider behind AdsManager implements.
class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;
  virtual void Initialize() = 0;
  virtual bool ShowBannerAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                            AdCallback onFailedCallBack) = 0;
  virtual bool ShowInterstitialAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                                  AdCallback onFailedCallBack) = 0;
  virtual bool ShowRewardedAd(AdCallback onCompleteCallBack, AdCallback onSkippedCallBack,
                              AdCallback onFailedCallBack) = 0;
  virtual void LoadBannerAD() = 0;
  virtual void LoadInterstitialAD() = 0;
  virtual void LoadRewardedAD() = 0;
  virtual void LoadAppOpenAD() = 0;
  virtual bool CheckRewardIsAvailable() = 0;
  virtual bool CheckInterstitialIsAvailable() = 0;
  virtual bool CheckBannerIsAvailable() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowHideBanner() = 0;
  virtual void DestroyBanner() = 0;
  // Text form: the provider's scene object name and its class, "AdsManager (MediationAdsProvider)".
  virtual std::string ToString() const = 0;
};

}  // namespace icestand
