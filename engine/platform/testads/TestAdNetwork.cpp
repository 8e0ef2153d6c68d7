/*
 * Simulates an ad network without any real ads: loads, shows and closings are scripted by settings
 * and a private clock. Calls on the network, its full-screen units and its banners queue callbacks
 * through Post, and Tick runs them on a later frame, so loading and showing results don't reach a
 * listener from inside the call that asked for them. The units share one network and its shown_
 * pointer, which lets a single full-screen ad be open at a time. Tick must run once per frame;
 * without it nothing loads, opens or closes. Banners are owned by the caller and only listed here,
 * to be measured, tapped and given their screen strip.
 */
#include "engine/platform/testads/TestAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/services/App.h"
#include "engine/services/Trace.h"

namespace engine::ads {

namespace {

// Runs as a static initializer, so the keys are declared without any call from the app. Only names
// and kinds are given here; the defaults sit where each value is read.
[[maybe_unused]] const bool kSettingsDeclared = [] {
  using App::SettingKind;
  for (const char* key : {"adNetwork.initSucceeds", "adNetwork.openFails", "adNetwork.fill.banner", "adNetwork.fill.interstitial",
                          "adNetwork.fill.rewarded", "adNetwork.fill.rewardedInterstitial", "adNetwork.fill.appOpen"})
    App::DeclareSetting(key, SettingKind::Bool);
  App::DeclareSetting("adNetwork.loadSeconds", SettingKind::Number);
  App::DeclareSetting("adNetwork.adSeconds", SettingKind::Number);
  App::DeclareSetting("adNetwork.bannerUrl", SettingKind::Text);
  return true;
}();

constexpr float kInitSeconds = 0.5f;
constexpr float kFirstRetrySeconds = 2, kLastRetrySeconds = 64;

// Any text other than "true" or "1" reads as false, even when the fallback is true: "yes" turns a
// setting off.
bool BoolSetting(const std::string& key, bool fallback) {
  std::string v = App::Setting(key, fallback ? "true" : "false");
  return v == "true" || v == "1";
}
// The whole text must be a finite number of zero or more, otherwise the fallback holds. "1.5"
// gives 1.5, while "1.5s" stops at the s and falls back, as do "-1" and "inf".
float FloatSetting(const std::string& key, float fallback) {
  std::string v = App::Setting(key, "");
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  return v.empty() || *end || !std::isfinite(f) || f < 0 ? fallback : f;
}
float LoadSeconds() { return FloatSetting("adNetwork.loadSeconds", 1); }

void TraceAd(AdKind kind, const char* act) {
  Trace::Emit({{"ev", "ad"}, {"unit", AdKindName(kind)}, {"act", act}});
}
void TraceSdk(const char* act) { Trace::Emit({{"ev", "ad"}, {"unit", "sdk"}, {"act", act}}); }

bool IsRewardedKind(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

// Returns the pointer by reference, so the constructor and destructor assign through it.
TestAdNetwork*& CurrentTest() {
  static TestAdNetwork* current = nullptr;
  return current;
}

}  // namespace

// ---- One shared full-screen unit -------------------------------------------------------------------

class TestAdNetwork::Unit : public RewardedAd {
 public:
  Unit(TestAdNetwork& net, AdKind kind) : net_(net), kind_(kind) {}
  // A unit goes Empty, Loading, Ready, Showing and back to Empty. A failed load or a failed
  // display also ends in Empty, and only Empty accepts a new load.
  enum class State { Empty, Loading, Ready, Showing };

  AdKind kind() const override { return kind_; }
  bool IsLoaded() const override { return state_ == State::Ready; }
  void SetRetryFailedLoads(bool retry) override { retry_ = retry; }

  void Load() override {
    TraceAd(kind_, "load");
    if (state_ != State::Empty) return;  // already loading, loaded or on screen
    state_ = State::Loading;
    int generation = generation_;
    net_.Post(LoadSeconds(), [this, generation] {
      if (generation != generation_) return;
      // Checked when the load ends, not when it starts. With the default times, a load requested
      // right after Initialize succeeds, since initialization ends at 0.5 s and the load at 1 s;
      // with a load time of 0 it would fail here.
      if (!net_.initialized_) return Failed({-5001, "Network not initialized"});
      if (!BoolSetting(std::string("adNetwork.fill.") + AdKindName(kind_), true)) return Failed({204, "No fill"});
      state_ = State::Ready;
      // A success starts the retry delays over from the shortest.
      retryDelay_ = 0;
      TraceAd(kind_, "loaded");
      Loaded.Fire(*this);
    });
  }

  void Show() override {
    TraceAd(kind_, "show");
    if (state_ != State::Ready) {
      net_.Post(0, [this] {
        TraceAd(kind_, "openFailed");
        OpenFailed.Fire({-24, "Ad not ready to show"});
      });
      return;
    }
    // The ad opens on the next frame; until then it stays loaded, and a second show joins this one.
    if (opening_) return;
    opening_ = true;
    net_.Post(0, [this] {
      opening_ = false;
      // A Reset between the call and this frame has emptied the unit, so there is nothing to open.
      if (state_ != State::Ready) return;
      if (net_.shown_) {  // one full-screen ad at a time; this one stays loaded
        TraceAd(kind_, "openFailed");
        OpenFailed.Fire({-23, "Another ad is showing"});
        return;
      }
      state_ = State::Showing;
      // This failure uses the ad up, so it must be loaded again, unlike the refusal above.
      if (BoolSetting("adNetwork.openFails", false)) {
        state_ = State::Empty;
        TraceAd(kind_, "openFailed");
        OpenFailed.Fire({-23, "Ad failed to display"});
        return;
      }
      // Opening comes before the event, so listeners of Opened already find the game paused.
      net_.Open(*this);
      TraceAd(kind_, "opened");
      Opened.Fire();
    });
  }

  // The unit is Empty at once, so a new load may start before Closed arrives. Earned fires ahead
  // of Closed, so a listener knows about the reward by the time it handles the closing.
  void Closed_(bool earned) {
    state_ = State::Empty;
    net_.Post(0, [this, earned] {
      if (earned) {
        TraceAd(kind_, "earned");
        Earned.Fire();
      }
      TraceAd(kind_, "closed");
      Closed.Fire();
    });
  }

  void Reset() {
    // Clearing the network's queue is not enough: events that Tick has already taken out of it
    // still run. The new number makes old loads and retries return without effect.
    ++generation_;
    state_ = State::Empty;
    opening_ = false;
    retry_ = false;
    retryDelay_ = 0;
    Loaded.Clear(), LoadFailed.Clear(), Opened.Clear(), OpenFailed.Clear(), Closed.Clear(), Earned.Clear();
  }

 private:
  void Failed(const AdError& error) {
    state_ = State::Empty;
    TraceAd(kind_, "loadFailed");
    LoadFailed.Fire(error);
    if (!retry_) return;
    // The delay doubles with each failure in a row: 2, 4, 8, 16, 32, then 64 seconds from there
    // on.
    retryDelay_ = retryDelay_ <= 0 ? kFirstRetrySeconds : std::min(retryDelay_ * 2, kLastRetrySeconds);
    int generation = generation_;
    net_.Post(retryDelay_, [this, generation] {
      // A load started by hand during the wait leaves the state other than Empty, and this retry
      // then does nothing.
      if (generation == generation_ && state_ == State::Empty) Load();
    });
  }

  TestAdNetwork& net_;
  AdKind kind_;
  State state_ = State::Empty;
  bool opening_ = false;
  bool retry_ = false;
  float retryDelay_ = 0;
  int generation_ = 0;  // pending work of an earlier run is dropped
};

// ---- A banner view ------------------------------------------------------------------------------------

class TestAdNetwork::Banner : public BannerView {
 public:
  Banner(TestAdNetwork& net, BannerPosition position) : net_(net), position_(position) {
    net_.banners_.push_back(this);
  }
  // Unlisting reaches into the network, so the network must outlive its banners.
  ~Banner() override { Unlist(); }
  void Destroy() override {
    TraceAd(AdKind::Banner, "destroy");
    Unlist();
  }
  BannerPosition position() const override { return position_; }
  void Load() override {
    TraceAd(AdKind::Banner, "load");
    std::weak_ptr<bool> alive = alive_;
    net_.Post(LoadSeconds(), [this, alive] {
      // Two cases end here: the view was deleted, so the flag is gone, or Destroy was called and
      // the object still exists with the flag false. The test must come before any use of the
      // members.
      if (alive.expired() || !*alive.lock()) return;
      if (!net_.initialized_) return Failed({-5001, "Network not initialized"});
      if (!BoolSetting("adNetwork.fill.banner", true)) return Failed({204, "No fill"});
      loaded_ = true;
      TraceAd(AdKind::Banner, "loaded");
      Loaded.Fire();
    });
  }
  // A loaded banner shows itself unless it was hidden.
  void Show() override {
    TraceAd(AdKind::Banner, "show");
    hidden_ = false;
  }
  void Hide() override {
    TraceAd(AdKind::Banner, "hide");
    hidden_ = true;
  }
  // A Hide during loading still counts: the banner then loads unseen until Show is called.
  bool visible() const { return loaded_ && !hidden_; }

 private:
  void Unlist() {
    auto& list = net_.banners_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    *alive_ = false;
  }
  // loaded_ is left alone, so a banner that loaded earlier stays up when a reload fails. Banners
  // have no automatic retry.
  void Failed(const AdError& error) {
    TraceAd(AdKind::Banner, "loadFailed");
    LoadFailed.Fire(error);
  }
  TestAdNetwork& net_;
  BannerPosition position_;
  bool loaded_ = false, hidden_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---- The network ---------------------------------------------------------------------------------------

TestAdNetwork::TestAdNetwork()
    : interstitial_(std::make_unique<Unit>(*this, AdKind::Interstitial)),
      rewarded_(std::make_unique<Unit>(*this, AdKind::Rewarded)),
      rewardedInterstitial_(std::make_unique<Unit>(*this, AdKind::RewardedInterstitial)),
      appOpen_(std::make_unique<Unit>(*this, AdKind::AppOpen)) {
  CurrentTest() = this;
}

TestAdNetwork::~TestAdNetwork() {
  // A newer network may have taken the place already, and must keep it.
  if (CurrentTest() == this) CurrentTest() = nullptr;
}

TestAdNetwork* TestAdNetwork::Current() { return CurrentTest(); }

namespace {
// Kept outside the network object, so the look can be set before a network exists and survives
// Reset.
TestAdNetwork::Creative& TheCreative() {
  static TestAdNetwork::Creative creative;
  return creative;
}
}  // namespace
void TestAdNetwork::SetCreative(Creative creative) { TheCreative() = std::move(creative); }
const TestAdNetwork::Creative& TestAdNetwork::creative() { return TheCreative(); }

// The units are created once and Reset reuses them, so these references hold for the network's
// lifetime.
FullScreenAd& TestAdNetwork::interstitial() { return *interstitial_; }
RewardedAd& TestAdNetwork::rewarded() { return *rewarded_; }
FullScreenAd& TestAdNetwork::rewardedInterstitial() { return *rewardedInterstitial_; }
FullScreenAd& TestAdNetwork::appOpen() { return *appOpen_; }
bool TestAdNetwork::AnyRewardedLoaded() const { return rewarded_->IsLoaded() || rewardedInterstitial_->IsLoaded(); }

void TestAdNetwork::SetPrivacy(const PrivacyConfig&) {}

void TestAdNetwork::Initialize() {
  TraceSdk("init");
  // Only a call during a running initialization is ignored. After it ends, in success or failure,
  // another call runs it again and fires Initialized again.
  if (initializing_) return;
  initializing_ = true;
  Post(kInitSeconds, [this] {
    initializing_ = false;
    if (!BoolSetting("adNetwork.initSucceeds", true)) {
      TraceSdk("initFailed");
      Initialized.Fire(false, AdError{-1009, "Initialization failed: no connection"});
      return;
    }
    initialized_ = true;
    TraceSdk("initialized");
    Initialized.Fire(true, AdError{});
  });
}

std::unique_ptr<BannerView> TestAdNetwork::CreateBanner(BannerPosition position) {
  return std::make_unique<Banner>(*this, position);
}

void TestAdNetwork::Reset() {
  // Undoes the pause made by Open, since the ad will not reach Close any more.
  if (shown_) {
    World::Get().SetPaused(false);
    if (AudioBackend* audio = AudioBackend::current()) audio->Pause(false);
  }
  shown_ = nullptr;
  pressOnClose_ = false;
  initialized_ = initializing_ = false;
  // The queue has to go together with the clock: its due times count from the old now_ and would
  // come far too late after the return to 0.
  pending_.clear();
  now_ = 0;
  Screen::SetReserved(0, 0);
  Initialized.Clear();
  for (Unit* u : {interstitial_.get(), rewarded_.get(), rewardedInterstitial_.get(), appOpen_.get()}) u->Reset();
}

void TestAdNetwork::Post(float delaySeconds, std::function<void()> fire) {
  // The frame is stored along with the time, so that even a delay of 0 waits for the next frame.
  pending_.push_back({now_ + delaySeconds, World::Get().frameCount(), std::move(fire)});
}

// The ad takes the screen: the game loses focus and pauses (clock, tweens, calls, audio).
void TestAdNetwork::Open(Unit& unit) {
  shown_ = &unit;
  // A fresh record starts the ad's time at 0.
  showing_ = Showing{};
  showing_.kind = unit.kind();
  showing_.rewarded = IsRewardedKind(unit.kind());
  showing_.length = FloatSetting("adNetwork.adSeconds", showing_.rewarded ? 5.0f : 2.0f);
  pressOnClose_ = false;
  Input::FeedFocus(false);
  World::Get().SetPaused(true);
  if (AudioBackend* audio = AudioBackend::current()) audio->Pause(true);
}

// The game resumes, then gets its focus back; the unit's closing events follow on a later frame.
void TestAdNetwork::Close(bool early) {
  Unit* unit = shown_;
  // A rewarded ad left by the back button at 3 of its 5 seconds closes without a reward.
  bool earned = showing_.rewarded && !early && showing_.closeShown();
  // Cleared first, so that showing() reports no ad while the game resumes.
  shown_ = nullptr;
  World::Get().SetPaused(false);
  if (AudioBackend* audio = AudioBackend::current()) audio->Pause(false);
  Input::FeedFocus(true);
  unit->Closed_(earned);
}

const TestAdNetwork::Showing* TestAdNetwork::showing() const { return shown_ ? &showing_ : nullptr; }

// 14% of the width, but at least 50 pixels: 1080 gives 151, while 320 would give 45 and gets 50.
float TestAdNetwork::BannerHeight(int screenWidth) { return std::round(std::max(50.0f, screenWidth * 0.14f)); }

// A square in the top right corner, sized by the shorter side. On 1080 x 1920 it is 140 wide with
// a margin of 49, so it starts at x 891, y 1731.
TestAdNetwork::Rect TestAdNetwork::closeControl() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float side = std::round(std::min(w, h) * 0.13f);
  float margin = std::round(side * 0.35f);
  return {w - margin - side, h - margin - side, side, side};
}

std::vector<TestAdNetwork::Strip> TestAdNetwork::visibleBanners() const {
  std::vector<Strip> out;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float bh = BannerHeight(Screen::width());
  for (Banner* b : banners_)
    if (b->visible()) {
      float y = b->position() == BannerPosition::TopCenter ? h - bh : 0;
      out.push_back({b->position(), {0, y, w, bh}});
    }
  return out;
}

void TestAdNetwork::HandleInput() {
  Vec2 p = Input::pointerPosition();
  if (shown_) {
    // Every touch lands on the ad; the close control answers once it is shown.
    bool back = Input::backPressed(), down = Input::pointerWentDown();
    // A tap that begins and ends within one frame counts as a release too.
    bool up = Input::pointerWentUp() || (down && !Input::pointerHeld());
    Input::Consume();
    if (back) return Close(/*early=*/!showing_.closeShown());
    // The press itself must land on the visible control. A finger put down before the control
    // appears and lifted after it does not close the ad.
    if (down) pressOnClose_ = showing_.closeShown() && closeControl().Contains(p);
    if (up) {
      bool close = pressOnClose_ && closeControl().Contains(p);
      pressOnClose_ = false;
      if (close) Close(/*early=*/false);
    }
    return;
  }
  if (Input::pointerWentDown())
    for (const Strip& s : visibleBanners())
      if (s.rect.Contains(p)) {
        // Banners answer to the press, and the consumed touch does not reach the game beneath.
        Input::Consume();
        App::OpenURL(App::Setting("adNetwork.bannerUrl", "https://pelmora.example/games"));
        return;
      }
}

void TestAdNetwork::Tick(float seconds) {
  now_ += seconds;
  // The time moves before input is read, so the close control can be used on the very frame it
  // appears.
  if (shown_) showing_.seconds += seconds;
  HandleInput();
  // Events due now, in the order they were posted; ones posted meanwhile wait for a later frame.
  long frame = World::Get().frameCount();
  // Due events are moved out before any runs, because a callback may post or reset and so change
  // pending_ during the loop.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small tolerance covers rounding in the summed frame times, which could leave a
    // one-second wait just short after 60 frames.
    if (it->frame < frame && it->due <= now_ + 1e-6) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) Guarded(nullptr, "ad network event", p.fire);
  // A shown banner keeps its strip free of the game.
  float top = 0, bottom = 0;
  // Banners at the same edge overlap, so the height is assigned, not added. With none visible both
  // values stay 0 and the game gets its space back.
  for (const Strip& s : visibleBanners()) (s.position == BannerPosition::TopCenter ? top : bottom) = s.rect.h;
  Screen::SetReserved(top, bottom);
}

// ---- Shared pieces ------------------------------------------------------------------------------------------

}  // namespace engine::ads
