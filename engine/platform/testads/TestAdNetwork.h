#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/services/AdNetwork.h"

namespace engine::ads {

// The simulated ad network: loads take time and may fail, a show takes the screen, events come
// on a later frame. Its behaviour comes from build settings:
//   adNetwork.initSucceeds (bool, true)  adNetwork.loadSeconds (float, 1)
//   adNetwork.fill.<banner|interstitial|rewarded|rewardedInterstitial|appOpen> (bool, true)
//   adNetwork.openFails (bool, false)    adNetwork.adSeconds (float; 2 s, rewarded kinds 5 s)
//   adNetwork.bannerUrl (the page a banner tap opens)
// Its clock runs on while the game is paused, so a shown ad keeps running.
class TestAdNetwork : public AdNetwork {
 public:
  TestAdNetwork();
  ~TestAdNetwork() override;

  std::string logTag() const override { return "[Mediation] "; }
  void SetPrivacy(const PrivacyConfig& config) override;
  void Initialize() override;
  FullScreenAd& interstitial() override;
  RewardedAd& rewarded() override;
  FullScreenAd& rewardedInterstitial() override;
  FullScreenAd& appOpen() override;
  bool AnyRewardedLoaded() const override;
  std::unique_ptr<BannerView> CreateBanner(BannerPosition position) override;
  void Reset() override;

  // One frame of the network's own clock: due events, the shown ad's timers, its input.
  void Tick(float seconds) override;

  // What is on screen, for drawing and for taps (screen pixels, origin bottom left, y up).
  struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Centre() const { return {x + w / 2, y + h / 2}; }
  };
  struct Showing {
    AdKind kind = AdKind::Interstitial;
    float seconds = 0;     // on screen so far
    float length = 0;      // the close control appears after this
    bool rewarded = false;
    bool closeShown() const { return seconds >= length; }
    float rewardIn() const { return length > seconds ? length - seconds : 0; }
  };
  const Showing* showing() const;         // the full-screen ad on screen, if any
  Rect closeControl() const;              // where its close control is (once shown)
  struct Strip {
    BannerPosition position;
    Rect rect;
  };
  std::vector<Strip> visibleBanners() const;
  // The banner's height for the current screen (adaptive: a share of the width).
  static float BannerHeight(int screenWidth);

  static TestAdNetwork* Current();  // the installed network when it is the test one

  // How its test ads look: the app hands over its own art, colours and words.
  struct Creative {
    std::string picture;   // sprite key shown in the ads
    std::string font = "ui";
    std::string headline;  // the full-screen ad's line under the picture
    std::string bannerText = "Tap to see more games";
    Color background{0.97f, 0.9f, 0.96f, 1};
    Color card{1, 1, 1, 1};
    Color accent{0.95f, 0.45f, 0.65f, 1};
    Color ink{0.25f, 0.2f, 0.35f, 1};
  };
  static void SetCreative(Creative creative);
  static const Creative& creative();

 private:
  class Unit;
  class Banner;
  friend class Unit;
  friend class Banner;
  struct Pending {
    double due;
    long frame;
    std::function<void()> fire;
  };
  void Post(float delaySeconds, std::function<void()> fire);
  void Open(Unit& unit);
  void Close(bool early);
  void HandleInput();
  bool initialized_ = false;
  bool initializing_ = false;
  double now_ = 0;
  std::vector<Pending> pending_;
  std::unique_ptr<Unit> interstitial_, rewarded_, rewardedInterstitial_, appOpen_;
  std::vector<Banner*> banners_;
  Unit* shown_ = nullptr;
  Showing showing_;
  bool pressOnClose_ = false;
};

}  // namespace engine::ads
