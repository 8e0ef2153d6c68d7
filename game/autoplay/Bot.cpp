/*
 * Drives the game through the pointer, one frame at a time. Frame advances the bot's clock, then
 * either continues the touch in progress or asks for a Step, first from the ads and then from the
 * current scene. WatchProgress times how long that step has been waited for, and Act turns its
 * action into a gesture once the control is ready. The builders at the end only describe touches;
 * nothing is pressed until Act runs.
 */
#include "game/autoplay/Bot.h"

#include <cstdio>

#include "engine/core/Errors.h"
#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "game/autoplay/Controls.h"

namespace icestand::autoplay {

namespace {
constexpr double kLook = 0.25;   // a control must rest this long before it is touched
constexpr double kPause = 0.35;  // between one touch and the next
}  // namespace

// The generator reads options_, not the moved-from parameter, which works because options_ is
// declared before rng_. The same seed gives the same sequence of draws.
Bot::Bot(Options options) : options_(std::move(options)), rng_(options_.seed * 0x9E3779B97F4A7C15ull + 1) {}

// The driver set by Attach captures this, so it must be removed before the bot goes away.
Bot::~Bot() { engine::Input::SetDriver(nullptr); }

void Bot::Attach() {
  engine::Input::SetDriver([this] { Frame(); });
}

void Bot::Frame() {
  engine::World& world = engine::World::Get();
  // The bot's own clock: it runs on while a full-screen ad pauses the game.
  float dt = world.unscaledDeltaTime();
  now_ += dt;
  // Rest records are keyed by raw object pointers, so they are dropped with the old scene;
  // otherwise a new object at a reused address could inherit an old record.
  if (world.activeSceneName() != scene_) {
    scene_ = world.activeSceneName();
    visit_ = Visit{};
    rest_.clear();
    FindFixed();
  }
  // A touch under way is finished before anything new is decided, even across a scene change. On
  // the frame it ends, control falls through to a new decision, but readyAt_ holds back the next
  // press.
  if (gesture_) {
    if (gesture_->Next(dt)) {
      if (during_) during_(now_ - pressedAt_);
      OwnPointer(gesture_->at(), gesture_->held());
      return;
    }
    gesture_.reset();
    readyAt_ = now_ + kPause;
  }
  if (!finished_ && !failed()) {
    Step step;
    try {
      std::optional<Step> ad = AdsInTheWay();
      step = ad ? std::move(*ad) : Decide();
    } catch (const engine::GameError& e) {  // a slot the bot reads is missing: the scene is not as a player expects
      step = Wait(scene_.empty() ? "start" : scene_, std::string("a scene it can read (") + e.what() + ")");
    }
    // Runs before Act, so a step that has just timed out is not touched as well.
    WatchProgress(step);
    if (!failed() && step.action) Act(step);
  }
  // With no touch under way the pointer is still fed, released at its last position.
  if (!gesture_) OwnPointer(pointer_, false);
}

void Bot::FindFixed() {
  engine::World& world = engine::World::Get();
  fixed_ = {world.FindObjectOfType<ConsentManager>(), world.FindObjectOfType<LoadingManager>()};
}

ConsentManager* Bot::ConsentShown() const {
  ConsentManager* c = fixed_.consent.get();
  return c && c->gameObject()->activeInHierarchy() && !c->gameObject()->isPendingDestroy() ? c : nullptr;
}

// Any scene not named here, including the empty name before the first one, is treated as the
// splash.
Bot::Step Bot::Decide() {
  if (scene_ == "mainMenu") return Menu();
  if (scene_ == "Loading") return Loading();
  if (scene_ == "mouldSelection") return Gameplay();
  if (scene_ == "toppingScene") return Topping();
  return Splash();
}

void Bot::Act(Step& step) {
  Action& a = *step.action;
  engine::Object* control = a.control.get();
  if (now_ < readyAt_) return;
  std::optional<engine::Vec3> at;
  if (a.onScene) {
    // The pause is tested first, so this rest check is not made during it. A control that has gone
    // leaves the step waiting until WatchProgress gives up.
    if (!control || !Resting(control, kLook)) return;
    at = PressPoint(control, a.at, a.seen.get());
    if (!at) return;
  }
  gesture_ = a.gesture();
  // PressPoint may choose another spot than the one asked for; the gesture is moved only when the
  // two differ.
  if (at && engine::Distance(at->xy(), a.at.xy()) > 0) gesture_->PressAt(ScreenPoint(*at));
  during_ = a.during;
  pressedAt_ = now_;
  if (a.made) a.made();
  // A zero-length advance puts the press itself into this frame.
  gesture_->Next(0);
  OwnPointer(gesture_->at(), gesture_->held());
}

// The timer restarts whenever the station or what it waits for changes, so texts passed to Wait
// must stay the same from frame to frame or a stall would go unnoticed.
void Bot::WatchProgress(const Step& step) {
  std::string key = step.station + ": " + step.waiting;
  if (key != progress_) {
    progress_ = std::move(key);
    progressAt_ = now_;
  } else if (now_ - progressAt_ > options_.stuckSeconds) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", options_.stuckSeconds);
    Fail("stuck at the " + step.station + " station, waiting for " + step.waiting + ", for " + seconds + " s");
  }
}

// A non-empty failure_ is what failed() tests, so from here on Frame makes no more decisions.
void Bot::Fail(const std::string& why) {
  failure_ = why;
  engine::Log::Error("autoplay: " + why);
  Leave();
}

void Bot::Leave() { options_.quit ? options_.quit() : engine::App::Quit(); }

// At rest: in the same place on every frame for `seconds`. Asked every frame while it matters.
bool Bot::Resting(const engine::Object* o, double seconds) {
  long frame = engine::World::Get().frameCount();
  engine::Vec3 at = o->position();
  Rest& r = rest_[o];
  // A gap of even one frame between calls counts as movement and restarts the time. An object
  // first seen at 10.0 s and never moving passes a 0.25 s test at 10.25 s. A second call in the
  // same frame leaves the record alone.
  bool still = r.frame == frame - 1 && engine::Distance(r.at.xy(), at.xy()) < 1e-3f;
  if (r.frame != frame) {
    if (!still) r.since = now_;
    r.at = at;
    r.frame = frame;
  }
  return now_ - r.since >= seconds;
}

void Bot::Shoot(const std::string& name) {
  // The name is recorded before the picture is written, so callers may ask every frame and a
  // failed write is not retried.
  if (!options_.shoot || options_.screenshotsDir.empty() || !shots_.insert(name).second) return;
  std::string path = options_.screenshotsDir + "/" + name + ".png";
  if (!options_.shoot(path)) engine::Log::Error("autoplay: cannot write screenshot " + path);
}

// The bot owns the pointer: whatever the platform fed this frame is undone before the bot's own
// feed, so a window's mouse (or the runner's idle pointer) cannot break a held touch.
void Bot::OwnPointer(engine::Vec2 at, bool held) {
  if (options_.feed) {  // through the platform's events instead (they reach the engine next frame)
    options_.feed(at, held);
    pointer_ = at;
    held_ = held;
    return;
  }
  // The bot's previous state is fed and closed as a frame first, so the new feed follows on from
  // it.
  engine::Input::FeedPointer(pointer_, held_);
  engine::Input::EndFrame();
  engine::Input::FeedPointer(at, held);
  pointer_ = at;
  held_ = held;
}

void Bot::StartOrder() {
  ordering_ = true;
  order_ = OrderReport{};
  order_.number = static_cast<int>(orders_.size()) + 1;
  orderStart_ = now_;
  // Only Random draws here. Each draw shifts the later ones, so adding or reordering Pick calls
  // changes what a given seed plays.
  bool win = options_.outcome == Outcome::Win || (options_.outcome == Outcome::Random && Pick(2) == 0);
  order_.aimedWin = win;
  plan_ = Plan{};
  if (!win) {
    // Cone and Ribbon each come up about one time in three, Shape and Sauce about one in six,
    // since they share the last place.
    const Differ ways[] = {Differ::Cone, Differ::Ribbon, Pick(2) ? Differ::Shape : Differ::Sauce};
    plan_.differ = ways[Pick(3)];
  }
  plan_.machine = options_.machine == kAnyMachine ? Pick(3) : options_.machine;
  // Pick(5) gives 0 to 4, so this is 1 to 5 taps.
  plan_.timeTaps = 1 + Pick(5);
  plan_.fruitPieces = 1 + Pick(3);
  plan_.unlock = Pick(3) == 0;
}

void Bot::FinishOrder(bool won) {
  ordering_ = false;
  order_.won = won;
  order_.seconds = now_ - orderStart_;
  order_.residentKb = ResidentKb();
  orders_.push_back(order_);
  if (options_.onOrder) options_.onOrder(order_);
  // A result other than the one aimed for is logged but does not stop the run.
  if (order_.aimedWin != won)
    engine::Log::Error("autoplay: order " + std::to_string(order_.number) + " aimed to " +
                       (order_.aimedWin ? "win" : "lose") + " but the treat " + (won ? "won" : "lost"));
}

// Returns 0 to count - 1; a count of one or less gives 0 without using a draw.
int Bot::Pick(int count) { return count > 1 ? static_cast<int>(rng_() % static_cast<uint64_t>(count)) : 0; }

// A value listed twice is twice as likely. With {2} and except 2 the result is 2.
int Bot::PickOf(const std::vector<int>& args, int except) {
  std::vector<int> choices;
  for (int a : args)
    if (a != except) choices.push_back(a);
  return choices.empty() ? except : choices[static_cast<size_t>(Pick(static_cast<int>(choices.size())))];
}

Bot::Step Bot::Wait(std::string station, std::string waiting) { return {std::move(station), std::move(waiting), {}}; }

Bot::Step Bot::Tap(std::string station, std::string waiting, engine::Object* control, std::function<void()> made) {
  return TapAt(std::move(station), std::move(waiting), control, Centre(control), std::move(made));
}

Bot::Step Bot::TapAt(std::string station, std::string waiting, engine::Object* control, engine::Vec3 at,
                     std::function<void()> made) {
  // The world point is fixed now but turned into a screen point only when the touch begins.
  Action a{control, [at] { return Gesture::Tap(ScreenPoint(at)); }, at, nullptr, std::move(made), {}};
  return {std::move(station), std::move(waiting), std::move(a)};
}

// A tap on a layer drawn over the scene (an ad), at a point of the screen.
Bot::Step Bot::TapScreen(std::string station, std::string waiting, engine::Vec2 screen) {
  // The closing false is onScene, which makes Act skip the control, rest and press-point checks.
  Action a{nullptr, [screen] { return Gesture::Tap(screen); }, {}, nullptr, {}, {}, false};
  return {std::move(station), std::move(waiting), std::move(a)};
}

// Presses the control at its centre and carries it through `via` (world points) over `seconds`.
Bot::Step Bot::DragTo(std::string station, std::string waiting, engine::Object* control,
                      std::vector<engine::Vec3> via, float seconds, std::function<void()> made) {
  engine::Vec3 from = Centre(control);
  Action a{control,
           [from, via = std::move(via), seconds] {
             std::vector<engine::Vec2> path{ScreenPoint(from)};
             for (engine::Vec3 p : via) path.push_back(ScreenPoint(p));
             return Gesture::Drag(std::move(path), seconds);
           },
           from, nullptr, std::move(made), {}};
  return {std::move(station), std::move(waiting), std::move(a)};
}

}  // namespace icestand::autoplay
