#pragma once
// The autoplay bot: plays whole orders through the pointer alone, as a person would, from the
// menu's Play through every station to the judging and on to Replay or Home.
//
// Each frame (as the engine's input driver) it looks at the live scene, works out the station
// and what that station waits for, and, when the control to touch has come to rest and would
// take the press, plays a tap, hold or drag there. It never sends messages or calls game
// operations; it reads the controllers' slots and counters only to see what is on the screen.
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Object.h"
#include "game/ads/ConsentManager.h"
#include "game/app/LoadingManager.h"
#include "game/autoplay/Controls.h"
#include "game/autoplay/Gesture.h"
#include "game/autoplay/Orders.h"

namespace icestand::autoplay {

class Bot {
 public:
  explicit Bot(Options options);
  ~Bot();  // stops driving the input
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Becomes the engine's input driver: Frame() runs at the start of every frame.
  void Attach();
  void Frame();

  const std::vector<OrderReport>& orders() const { return orders_; }
  bool finished() const { return finished_; }  // every order asked for has been played
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  // A touch the station asks for, on a control the bot waits to see at rest and pressable.
  struct Action {
    engine::Ref<engine::Object> control;
    std::function<Gesture()> gesture;  // built when it is made, from where things stand then
    engine::Vec3 at;                   // where the press lands (world)
    engine::Ref<engine::Object> seen;  // what must be shown for the press (the control when none)
    std::function<void()> made;        // bookkeeping once the touch begins
    std::function<void(double)> during;  // each frame of the touch, with the seconds since the press
    bool onScene = true;  // false: a touch on a layer over the scene (an ad), with no control to wait for
  };
  // What the current station waits for, and the touch that moves it on (if one is due).
  struct Step {
    std::string station;
    std::string waiting;
    std::optional<Action> action;
  };

  // What this order aims for: a win, or a treat that differs from the order in one way.
  enum class Differ { Nothing, Cone, Shape, Sauce, Ribbon };
  struct Plan {
    Differ differ = Differ::Nothing;
    int machine = 0;
    int timeTaps = 1;
    int fruitPieces = 1;
    bool unlock = false;  // a locked face or fruit drawn is opened with a rewarded ad
  };
  // What the bot has done in the scene it is in; forgotten at every scene change.
  struct Visit {
    bool sculpted = false;
    bool piped = false;
    bool toppingPlanned = false;
    bool bottleChosen = false;
    std::vector<int> decorations;  // panels to visit, in order
    size_t decorated = 0;
    bool fruitChosen = false;
    int fruitTaps = 0;
    engine::Vec3 fruitAt;  // where the first piece went
    double resultAt = -1;
    double unlockAskedAt = -1;  // when a lock was pressed
  };

  // The scene's fixed objects, looked up once when the scene changes rather than by walking
  // the world every frame.
  struct Fixed {
    engine::Ref<ConsentManager> consent;
    engine::Ref<LoadingManager> loading;
  };
  void FindFixed();
  // The consent dialog while it is shown.
  ConsentManager* ConsentShown() const;

  Step Decide();
  // Ads and the consent dialog, drawn over whatever scene is on: handled before the scene.
  std::optional<Step> AdsInTheWay();
  Step Consent();
  Step Splash();
  Step Menu();
  Step Loading();
  // Gameplay scene, by panel.
  Step Gameplay();
  Step Shop();
  Step MouldChoice();
  Step Pouring();
  Step Freezer();
  Step Unmoulding();
  Step MachineChoice();
  Step Machines();
  Step BowlToCone();
  Step ConeChoice();
  Step Reshaping();
  // Topping scene.
  Step Topping();
  void PlanTopping();
  Step Sauce();
  Step Decorate();
  Step Result();

  // Step builders.
  static Step Wait(std::string station, std::string waiting);
  static Step Tap(std::string station, std::string waiting, engine::Object* control, std::function<void()> made = {});
  static Step TapAt(std::string station, std::string waiting, engine::Object* control, engine::Vec3 at,
                    std::function<void()> made = {});
  static Step TapScreen(std::string station, std::string waiting, engine::Vec2 screen);
  static Step DragTo(std::string station, std::string waiting, engine::Object* control,
                     std::vector<engine::Vec3> via, float seconds, std::function<void()> made = {});

  void Act(Step& step);
  void WatchProgress(const Step& step);
  void Fail(const std::string& why);
  void Leave();  // the bot is done: the app quits, or the window closes
  bool Resting(const engine::Object* o, double seconds);
  void Shoot(const std::string& name);
  void OwnPointer(engine::Vec2 at, bool held);

  void StartOrder();
  void FinishOrder(bool won);
  int Pick(int count);
  // One of `args` other than `except` (`except` itself when there is no other).
  int PickOf(const std::vector<int>& args, int except = kAnyArg);

  Options options_;
  std::mt19937_64 rng_;
  double now_ = 0;
  std::string scene_;
  Visit visit_;
  Fixed fixed_;
  Plan plan_;
  OrderReport order_;
  bool ordering_ = false;  // an order has begun and not yet been judged
  double orderStart_ = 0;
  std::vector<OrderReport> orders_;
  bool finished_ = false;
  std::string failure_;

  std::optional<Gesture> gesture_;
  std::function<void(double)> during_;
  double pressedAt_ = 0;
  double readyAt_ = 0;  // no new touch before this (a person's pause between touches)
  engine::Vec2 pointer_;
  bool held_ = false;

  int age_ = 0;               // the age it gives the consent dialog
  double adCloseSeenAt_ = -1;  // when the shown ad's close control appeared

  std::string progress_;  // station and what it waits for, as last seen
  double progressAt_ = 0;

  struct Rest {
    engine::Vec3 at;
    long frame = 0;
    double since = 0;
  };
  std::map<const engine::Object*, Rest> rest_;
  std::set<std::string> shots_;
};

}  // namespace icestand::autoplay
