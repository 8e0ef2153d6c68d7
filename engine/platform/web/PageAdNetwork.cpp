// The ad network of the browser's game-ads placement API (web/ads.js loads its script and runs
// its ad breaks). The API preloads by itself and has no banner or app-open unit:
//   interstitial          an ad break of type 'next', named after the scene it runs in
//   app-open              a 'start' break, at start-up only (the splash scene)
//   rewarded kinds        a 'reward' break: loaded once it offers its show function, shown by
//                         calling it, earned when the ad was viewed
//   banner                never fills
// The placement units read as loaded once the API is ready. Every event reaches the game on a
// later frame, as the interface asks; only pausing and muting at the ad's start happen at once.
#include "engine/platform/web/PageAdNetwork.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"
#include "engine/services/WebRequest.h"

// clang-format off
EM_JS(char*, JsAdSettings, (), {
  const text = JSON.stringify(Module.icestandAdSettings || {});
  const size = lengthBytesUTF8(text) + 1, ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
EM_JS(void, JsAdsStart, (const char* client, const char* script, int testAds, int childDirected, double readySeconds), {
  Module.icestandAds.start(UTF8ToString(client), UTF8ToString(script), !!testAds, !!childDirected, readySeconds);
});
EM_JS(void, JsAdBreak, (int id, const char* type, const char* name), {
  Module.icestandAds.adBreak(id, UTF8ToString(type), UTF8ToString(name));
});
EM_JS(void, JsShowReward, (int id), { Module.icestandAds.showReward(id); });
// clang-format on

namespace engine::ads {

namespace {

// What web/ads.js reports, by the number it sends.
enum class ApiEvent { Ready, Failed, BeforeAd, AfterAd, BeforeReward, AdDismissed, AdViewed, AdBreakDone };

constexpr double kRewardRetrySeconds = 30;  // a 'reward' break that offered nothing is not asked again sooner
constexpr double kIgnoredRetrySeconds = 1;  // nor one that another break pushed aside

void TraceAd(AdKind kind, const char* act) {
  Trace::Emit({{"ev", "ad"}, {"unit", AdKindName(kind)}, {"act", act}});
}
void TraceSdk(const char* act) { Trace::Emit({{"ev", "ad"}, {"unit", "sdk"}, {"act", act}}); }
bool IsRewardedKind(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

// The page's build settings (web/index.html, filled in by the bundle); the page's query never
// reaches them.
struct Settings {
  std::string client;
  std::string script;
  bool testAds = true;
  double readySeconds = 10;
};
Settings ReadSettings() {
  char* text = JsAdSettings();
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  Settings s;
  if (!j.is_object()) return s;
  auto str = [&](const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; };
  s.client = str("client");
  s.script = str("script");
  if (j.contains("testAds") && j["testAds"].is_boolean()) s.testAds = j["testAds"].get<bool>();
  if (j.contains("readySeconds") && j["readySeconds"].is_number() && j["readySeconds"].get<double>() > 0)
    s.readySeconds = j["readySeconds"].get<double>();
  return s;
}

// Why the settings cannot start ads, or empty when they can.
std::string SettingsFault(const Settings& s) {
  const std::string prefix = "ca-pub-";
  bool digits = s.client.size() > prefix.size() && s.client.size() <= prefix.size() + 32 &&
                std::all_of(s.client.begin() + prefix.size(), s.client.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (s.client.rfind(prefix, 0) != 0 || !digits)
    return "the client id \"" + s.client + "\" is not a publisher id (ca-pub- and digits)";
  if (UrlScheme(s.script) != "https") return "the ad script's address is not an https address";
  return "";
}

class PageAdNetwork;
PageAdNetwork* current = nullptr;

class PageAdNetwork : public AdNetwork {
 public:
  class Unit;

  explicit PageAdNetwork(Settings settings);
  ~PageAdNetwork() override { current = nullptr; }

  std::string logTag() const override { return "[Mediation] "; }
  void SetPrivacy(const PrivacyConfig& config) override { childDirected_ = config.userAge > 0 && config.userAge < 13; }
  void Initialize() override;
  FullScreenAd& interstitial() override;
  RewardedAd& rewarded() override;
  FullScreenAd& rewardedInterstitial() override;
  FullScreenAd& appOpen() override;
  bool AnyRewardedLoaded() const override;
  std::unique_ptr<BannerView> CreateBanner(BannerPosition position) override;
  void Reset() override;

  void Tick(float seconds) override;
  void OnApi(int id, ApiEvent event, const std::string& text);
  void Post(std::function<void()> fire) { pending_.push_back({World::Get().frameCount(), std::move(fire)}); }

 private:
  friend class Unit;
  enum class Api { Off, Loading, Ready, Failed };
  // The 'reward' break both rewarded units share: asked once, offered, then shown or let go.
  enum class Offer { None, Asking, Offered, Showing };

  void ApiReady();
  void ApiFailed(const std::string& why);
  void AskReward();
  void OnRewardBreak(ApiEvent event, const std::string& text);
  void OnPlacementBreak(ApiEvent event, const std::string& text);
  void Open(Unit& unit);
  void Close(bool earned);
  std::vector<Unit*> units() const;

  Settings settings_;
  Api api_ = Api::Off;
  bool childDirected_ = false;
  int nextBreak_ = 1;
  int placementBreak_ = 0;  // the running 'next' or 'start' break
  Unit* placementUnit_ = nullptr;
  Offer offer_ = Offer::None;
  int rewardBreak_ = 0;
  double rewardAskAfter_ = 0;  // world-unscaled seconds
  double now_ = 0;
  bool viewed_ = false;
  Unit* shown_ = nullptr;  // the unit whose ad is on screen
  struct Pending {
    long frame;
    std::function<void()> fire;
  };
  std::vector<Pending> pending_;
  std::unique_ptr<Unit> interstitial_, rewarded_, rewardedInterstitial_, appOpen_;
};

class PageAdNetwork::Unit : public RewardedAd {
 public:
  enum class State { Empty, Loading, Ready, Opening, Showing };
  Unit(PageAdNetwork& net, AdKind kind) : net_(net), kind_(kind) {}

  AdKind kind() const override { return kind_; }
  bool IsLoaded() const override { return state_ == State::Ready; }
  void SetRetryFailedLoads(bool) override {}  // the API preloads and paces itself

  void Load() override {
    TraceAd(kind_, "load");
    if (state_ != State::Empty) return;
    if (net_.api_ == Api::Off || net_.api_ == Api::Failed) return FailLater({-5001, "Network not initialized"});
    if (kind_ == AdKind::AppOpen && World::Get().SceneIndex(World::Get().activeSceneName()) > 0)
      return FailLater({-1, "No app-open ad after start-up"});
    state_ = State::Loading;
    if (net_.api_ != Api::Ready) return;  // until the API is ready
    if (IsRewardedKind(kind_)) return net_.AskReward();
    Become(State::Ready);
  }

  void Show() override {
    TraceAd(kind_, "show");
    if (state_ != State::Ready) return OpenFailedLater({-24, "Ad not ready to show"});
    if (net_.shown_ || net_.placementBreak_) return OpenFailedLater({-23, "Another ad is showing"});
    state_ = State::Opening;
    if (IsRewardedKind(kind_)) {
      // The offer is this unit's now; the other rewarded unit asks again after this break.
      for (Unit* u : {net_.rewarded_.get(), net_.rewardedInterstitial_.get()})
        if (u != this && u->state_ == State::Ready) u->AwaitOffer();
      net_.offer_ = Offer::Showing;
      net_.shown_ = this;
      net_.viewed_ = false;
      JsShowReward(net_.rewardBreak_);
      return;
    }
    net_.placementUnit_ = this;
    net_.placementBreak_ = net_.nextBreak_++;
    std::string name = World::Get().activeSceneName() + "-" + AdKindName(kind_);
    JsAdBreak(net_.placementBreak_, kind_ == AdKind::AppOpen ? "start" : "next", name.c_str());
  }

  // The unit is loaded: its loaded event follows, unless it only waited for a fresh offer after
  // the other rewarded unit took the last one (to the game it stayed loaded).
  void Become(State state) {
    state_ = state;
    if (state != State::Ready) return;
    if (std::exchange(waitsForOffer_, false)) return;
    net_.Post([this] {
      if (state_ != State::Ready) return;
      TraceAd(kind_, "loaded");
      Loaded.Fire(*this);
    });
  }
  void FailLater(const AdError& error) {
    state_ = State::Empty;
    waitsForOffer_ = false;
    net_.Post([this, error] {
      TraceAd(kind_, "loadFailed");
      LoadFailed.Fire(error);
    });
  }
  void OpenFailedLater(const AdError& error) {
    net_.Post([this, error] {
      TraceAd(kind_, "openFailed");
      OpenFailed.Fire(error);
    });
  }
  void OpenedLater() {
    net_.Post([this] {
      TraceAd(kind_, "opened");
      Opened.Fire();
    });
  }
  void ClosedLater(bool earned) {
    net_.Post([this, earned] {
      if (earned) {
        TraceAd(kind_, "earned");
        Earned.Fire();
      }
      TraceAd(kind_, "closed");
      Closed.Fire();
    });
  }

  // Back to loading until the next offer, without a word to the game.
  void AwaitOffer() {
    state_ = State::Loading;
    waitsForOffer_ = true;
  }

  void Reset() {
    state_ = State::Empty;
    waitsForOffer_ = false;
    Loaded.Clear(), LoadFailed.Clear(), Opened.Clear(), OpenFailed.Clear(), Closed.Clear(), Earned.Clear();
  }

  State state_ = State::Empty;

 private:
  bool waitsForOffer_ = false;
  PageAdNetwork& net_;
  AdKind kind_;
};

// The API has no banner: a banner view never fills.
class NoBanner : public BannerView {
 public:
  NoBanner(PageAdNetwork& net, BannerPosition position) : net_(net), position_(position) {}
  void Load() override {
    TraceAd(AdKind::Banner, "load");
    std::weak_ptr<bool> alive = alive_;
    net_.Post([this, alive] {
      if (alive.expired()) return;
      TraceAd(AdKind::Banner, "loadFailed");
      LoadFailed.Fire({204, "No banner in the placement API"});
    });
  }
  void Destroy() override { TraceAd(AdKind::Banner, "destroy"); }
  void Show() override { TraceAd(AdKind::Banner, "show"); }
  void Hide() override { TraceAd(AdKind::Banner, "hide"); }
  BannerPosition position() const override { return position_; }

 private:
  PageAdNetwork& net_;
  BannerPosition position_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

PageAdNetwork::PageAdNetwork(Settings settings)
    : settings_(std::move(settings)),
      interstitial_(std::make_unique<Unit>(*this, AdKind::Interstitial)),
      rewarded_(std::make_unique<Unit>(*this, AdKind::Rewarded)),
      rewardedInterstitial_(std::make_unique<Unit>(*this, AdKind::RewardedInterstitial)),
      appOpen_(std::make_unique<Unit>(*this, AdKind::AppOpen)) {
  current = this;
}

FullScreenAd& PageAdNetwork::interstitial() { return *interstitial_; }
RewardedAd& PageAdNetwork::rewarded() { return *rewarded_; }
FullScreenAd& PageAdNetwork::rewardedInterstitial() { return *rewardedInterstitial_; }
FullScreenAd& PageAdNetwork::appOpen() { return *appOpen_; }
bool PageAdNetwork::AnyRewardedLoaded() const { return rewarded_->IsLoaded() || rewardedInterstitial_->IsLoaded(); }
std::vector<PageAdNetwork::Unit*> PageAdNetwork::units() const {
  return {interstitial_.get(), rewarded_.get(), rewardedInterstitial_.get(), appOpen_.get()};
}

std::unique_ptr<BannerView> PageAdNetwork::CreateBanner(BannerPosition position) {
  return std::make_unique<NoBanner>(*this, position);
}

void PageAdNetwork::Initialize() {
  TraceSdk("init");
  if (api_ == Api::Loading) return;
  if (api_ == Api::Ready) {
    Post([this] {
      TraceSdk("initialized");
      Initialized.Fire(true, AdError{});
    });
    return;
  }
  if (api_ == Api::Failed) {
    Post([this] {
      TraceSdk("initFailed");
      Initialized.Fire(false, AdError{-1, "Web ads are off"});
    });
    return;
  }
  std::string fault = SettingsFault(settings_);
  if (!fault.empty()) return ApiFailed(fault);
  api_ = Api::Loading;
  JsAdsStart(settings_.client.c_str(), settings_.script.c_str(), settings_.testAds, childDirected_,
             settings_.readySeconds);
}

void PageAdNetwork::ApiReady() {
  api_ = Api::Ready;
  Post([this] {
    TraceSdk("initialized");
    Initialized.Fire(true, AdError{});
  });
  for (Unit* u : units())
    if (u->state_ == Unit::State::Loading) {
      if (IsRewardedKind(u->kind())) AskReward();
      else u->Become(Unit::State::Ready);
    }
}

// No id, a blocked script or no answer: the game plays on without ads, and says so once.
void PageAdNetwork::ApiFailed(const std::string& why) {
  api_ = Api::Failed;
  Log::Info("Web ads are off: " + why + "; the game plays on without them");
  Post([this, why] {
    TraceSdk("initFailed");
    Initialized.Fire(false, AdError{-1, why});
  });
  for (Unit* u : units())
    if (u->state_ == Unit::State::Loading) u->FailLater({-5001, "Network not initialized"});
}

// One 'reward' break at a time, and not while another ad break runs.
void PageAdNetwork::AskReward() {
  if (offer_ == Offer::Offered) {
    for (Unit* u : {rewarded_.get(), rewardedInterstitial_.get()})
      if (u->state_ == Unit::State::Loading) u->Become(Unit::State::Ready);
    return;
  }
  if (offer_ != Offer::None || placementBreak_ || shown_ || now_ < rewardAskAfter_) return;  // Tick asks later
  offer_ = Offer::Asking;
  rewardBreak_ = nextBreak_++;
  std::string name = World::Get().activeSceneName() + "-reward";
  JsAdBreak(rewardBreak_, "reward", name.c_str());
}

void PageAdNetwork::OnApi(int id, ApiEvent event, const std::string& text) {
  if (id == 0) {
    if (api_ != Api::Loading) return;
    if (event == ApiEvent::Ready) ApiReady();
    else if (event == ApiEvent::Failed) ApiFailed(text);
    return;
  }
  if (id == rewardBreak_ && offer_ != Offer::None) return OnRewardBreak(event, text);
  if (id == placementBreak_) return OnPlacementBreak(event, text);
}

void PageAdNetwork::OnRewardBreak(ApiEvent event, const std::string& text) {
  Unit* shown = shown_;
  switch (event) {
    case ApiEvent::BeforeReward:
      if (offer_ != Offer::Asking) return;
      offer_ = Offer::Offered;
      AskReward();
      return;
    case ApiEvent::BeforeAd:
      if (shown && shown->state_ == Unit::State::Opening) Open(*shown);
      return;
    case ApiEvent::AdViewed: viewed_ = true; return;
    case ApiEvent::AdDismissed: viewed_ = false; return;
    case ApiEvent::AfterAd:
      if (shown && shown->state_ == Unit::State::Showing) Close(viewed_);
      return;
    case ApiEvent::AdBreakDone: break;
    default: return;
  }
  // The break is over: an ad on screen closes, a show that never opened failed, and an offer no
  // one took (the API let it go) is asked for again.
  Offer was = offer_;
  offer_ = Offer::None;
  rewardBreak_ = 0;
  if (shown && shown->state_ == Unit::State::Showing) Close(viewed_);
  else if (shown && shown->state_ == Unit::State::Opening) {
    shown_ = nullptr;
    shown->state_ = Unit::State::Empty;
    shown->OpenFailedLater({-23, text});
  }
  // "ignored": another break came first; the units wait for the next ask, a moment later.
  if (text == "ignored") rewardAskAfter_ = now_ + kIgnoredRetrySeconds;
  if (was == Offer::Asking && text != "ignored") {
    rewardAskAfter_ = now_ + kRewardRetrySeconds;
    for (Unit* u : {rewarded_.get(), rewardedInterstitial_.get()})
      if (u->state_ == Unit::State::Loading) u->FailLater({204, text});
    return;
  }
  for (Unit* u : {rewarded_.get(), rewardedInterstitial_.get()})
    if (u->state_ == Unit::State::Ready) u->AwaitOffer();
}

void PageAdNetwork::OnPlacementBreak(ApiEvent event, const std::string& text) {
  Unit* unit = placementUnit_;
  if (!unit) return;
  if (event == ApiEvent::BeforeAd && unit->state_ == Unit::State::Opening) {
    shown_ = unit;
    Open(*unit);
  } else if (event == ApiEvent::AfterAd && unit->state_ == Unit::State::Showing) {
    Close(false);
  } else if (event == ApiEvent::AdBreakDone) {
    placementBreak_ = 0;
    placementUnit_ = nullptr;
    if (unit->state_ == Unit::State::Showing) {
      Close(false);
    } else if (unit->state_ == Unit::State::Opening) {
      unit->state_ = Unit::State::Empty;  // as after a close: a reload finds it loaded again
      unit->OpenFailedLater({-23, text});
    }
  }
}

// The ad has the screen: the game loses focus, pauses and goes silent before this call returns.
void PageAdNetwork::Open(Unit& unit) {
  shown_ = &unit;
  unit.state_ = Unit::State::Showing;
  Input::FeedFocus(false);
  World::Get().SetPaused(true);
  if (AudioBackend* audio = AudioBackend::current()) audio->Pause(true);
  unit.OpenedLater();
}

void PageAdNetwork::Close(bool earned) {
  Unit* unit = shown_;
  shown_ = nullptr;
  if (!unit) return;
  unit->state_ = Unit::State::Empty;
  World::Get().SetPaused(false);
  if (AudioBackend* audio = AudioBackend::current()) audio->Pause(false);
  Input::FeedFocus(true);
  unit->ClosedLater(earned);
}

void PageAdNetwork::Tick(float seconds) {
  now_ += seconds;
  if (shown_) Input::Consume();  // the ad takes every touch
  long frame = World::Get().frameCount();
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame < frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) Guarded(nullptr, "ad network event", p.fire);
  if (api_ == Api::Ready && (rewarded_->state_ == Unit::State::Loading || rewardedInterstitial_->state_ == Unit::State::Loading))
    AskReward();
}

void PageAdNetwork::Reset() {
  if (shown_) {
    World::Get().SetPaused(false);
    if (AudioBackend* audio = AudioBackend::current()) audio->Pause(false);
  }
  shown_ = nullptr;
  placementBreak_ = 0;
  placementUnit_ = nullptr;
  offer_ = Offer::None;
  rewardBreak_ = 0;
  pending_.clear();
  if (api_ == Api::Loading) api_ = Api::Off;  // its answer, when it comes, is dropped
  Initialized.Clear();
  for (Unit* u : units()) u->Reset();
}

}  // namespace

bool InstallPageAdNetwork() {
  Settings settings = ReadSettings();
  if (settings.client.empty()) return false;
  AdNetwork::Install(std::make_unique<PageAdNetwork>(std::move(settings)));  // ticked by the host's overlay pass
  return true;
}

}  // namespace engine::ads

// Called by web/ads.js with what the API did: the event's number, the break it belongs to (0: the
// API itself) and its text (a failure, a break's status).
extern "C" EMSCRIPTEN_KEEPALIVE void icestand_web_ad(int id, int event, const char* text) {
  using engine::ads::ApiEvent;
  if (!engine::ads::current || event < 0 || event > static_cast<int>(ApiEvent::AdBreakDone)) return;
  std::string detail = text ? text : "";
  engine::Guarded(nullptr, "ad network callback",
                  [&] { engine::ads::current->OnApi(id, static_cast<ApiEvent>(event), detail); });
}
