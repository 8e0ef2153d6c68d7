#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The advertising network as the game sees it: privacy set-up, initialisation, one shared unit
// per full-screen kind and banner views. Every event is delivered on the main thread in a later
// frame than the call that caused it. A backend (engine/platform/testads, a phone SDK binding,
// the browser's ads) implements these classes; callers never see which one runs.
namespace ads {

// What went wrong in a load or a show; `ToString` is its text form.
struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const;
};

// Handlers by id, so one can be detached again.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler handler) {
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  void Remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == id) {
        handlers_.erase(it);
        return;
      }
  }
  void Clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }
  // Handlers attached during the call wait for the next event.
  void Fire(Args... args) const {
    auto copy = handlers_;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* AdKindName(AdKind kind);  // trace names: "banner", "interstitial", ...

// A shared full-screen unit: interstitial, rewarded, rewarded interstitial or app-open.
// IsLoaded is true only when a Show will open the ad. Every show that opens ends in Closed;
// the rewarded kinds send Earned before Closed when the reward is due.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual AdKind kind() const = 0;
  virtual void Load() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  AdEvent<FullScreenAd&> Loaded;  // hands over the unit that loaded
  AdEvent<const AdError&> LoadFailed;
  AdEvent<> Opened;
  AdEvent<const AdError&> OpenFailed;
  AdEvent<> Closed;
  AdEvent<> Earned;  // rewarded kinds only
};

// The rewarded unit can retry a failed load by itself after a delay.
class RewardedAd : public FullScreenAd {
 public:
  virtual void SetRetryFailedLoads(bool retry) = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

// A banner view of adaptive size at a screen edge, owned by whoever created it. Destroy takes
// it off the screen for good; the owner then drops it.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void Load() = 0;
  virtual void Destroy() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual BannerPosition position() const = 0;

  AdEvent<> Loaded;
  AdEvent<const AdError&> LoadFailed;
};

struct PrivacyConfig {
  bool privacyDialog = false;
  std::string privacyPolicyUrl;
  std::string userAgreementUrl;
  int userAge = 0;  // the age the player confirmed; 0 when none was asked
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // The network in use: the one a platform installed, else the test network the host installs.
  static AdNetwork& Get();
  static void Install(std::unique_ptr<AdNetwork> network);
  static bool installed();

  virtual std::string logTag() const = 0;
  virtual void SetPrivacy(const PrivacyConfig& config) = 0;
  virtual void Initialize() = 0;
  AdEvent<bool, const AdError&> Initialized;  // success, error

  virtual FullScreenAd& interstitial() = 0;
  virtual RewardedAd& rewarded() = 0;
  virtual FullScreenAd& rewardedInterstitial() = 0;
  virtual FullScreenAd& appOpen() = 0;
  virtual bool AnyRewardedLoaded() const = 0;
  // An adaptive banner view, not yet loaded.
  virtual std::unique_ptr<BannerView> CreateBanner(BannerPosition position) = 0;

  // Back to a fresh, uninitialised network with no handlers (new runs, tests).
  virtual void Reset() = 0;
  // One frame of the network's own clock (its due events, the shown ad); it runs even while the
  // game is paused.
  virtual void Tick(float /*seconds*/) {}
};

}  // namespace ads
}  // namespace engine
