// The completion counter, the world button, the tray row of the trigger router and the ad-panel flag.
#include "engine/core/World.h"
#include "game/interaction/Collisions.h"
#include "game/interaction/CompleteCheck.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/interaction/Drag.h"
#include "game/interaction/MyButton.h"
#include "interaction/TouchWorld.h"

using engine::Object;
using engine::Vec2;

namespace {

// Receives named messages and remembers them as "Op" or "Op(arg)".
class TouchReceiver : public engine::Component {
  ICE_COMPONENT(TouchReceiver, engine::Component)
 public:
  // Static, so one list serves every receiver and outlives a test; its order is the order in which
  // the calls arrived.
  static inline std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Pick(int i) { calls.push_back("Pick(" + std::to_string(i) + ")"); }
  // Registers the operations under the text names that the tests put in nextEvent and methodName,
  // so a name changed here must change there too. Ping takes no argument and Pick takes one int,
  // which covers both ways a button can call.
  static void Reflect(engine::TypeBuilder<TouchReceiver>& t) { t.Op("Ping", &TouchReceiver::Ping).Op("Pick", &TouchReceiver::Pick); }
};
ICE_REGISTER(TouchReceiver)

class TouchRouter : public TouchWorld {
 protected:
  void SetUp() override {
    TouchWorld::SetUp();
    // Calls from an earlier test would otherwise still be in the static list.
    TouchReceiver::calls.clear();
    target = engine::CreateObject("Target");
    target->AddComponent<TouchReceiver>();
  }
  // A carried object with a body that can be dropped onto triggers.
  static Object* Token(const std::string& name, Vec2 at) {
    Object* o = Box(name, at, {0.5f, 0.5f});
    o->AddComponent<engine::Rigidbody2D>();
    return o;
  }
  Object* target = nullptr;
};

// ---- CompleteCheck ---------------------------------------------------------------------------------

struct CountCase {
  const char* name;
  int children;
  bool withReceiver;
  std::vector<int> completesAt;  // contact numbers (1-based) that complete, out of six
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }  // its name, not its bytes
};

// Runs the router fixture's set-up before each CountCase, so every case starts with a new target
// and no remembered calls.
class TouchCounter : public TouchRouter, public ::testing::WithParamInterface<CountCase> {};

// Six tokens touch the zone one after another. With five children the count needed is 5 - 2 = 3,
// so contacts 3 and 6 complete: the count starts again after each completion. With four it is 2,
// giving 2, 4 and 6. With two it is 0, which a count that is already 1 at the first contact does
// not meet.
TEST_P(TouchCounter, CompletesWhenTheCountEqualsTheChildrenLessTwo) {
  const CountCase& c = GetParam();
  Object* zone = Box("Zone", {0, 0}, {1, 1});
  zone->GetComponent<engine::BoxCollider2D>()->isTrigger = true;
  Object* goal = engine::CreateObject("Goal");
  for (int i = 0; i < c.children; ++i) engine::CreateObject("Part", goal);
  auto* check = zone->AddComponent<icestand::CompleteCheck>();
  check->completeCheckGO = goal;
  check->nextEvent = "Ping";
  // Without a receiver nextObj stays unset: completions must still be logged at 3 and 6, but no
  // message goes out.
  if (c.withReceiver) check->nextObj = target;

  std::vector<int> completed;
  for (int n = 1; n <= 6; ++n) {
    // Each contact needs a new token, because the zone switches off the collider of the one that
    // touched it. It starts away from the zone and gets a step there, so the move to the origin is
    // a fresh entry.
    Object* token = Token("Token", {5, 5});
    Step();
    // Cleared before the move, so the log checks below see this contact alone.
    log.Clear();
    token->SetPosition({0, 0, 0});
    Step();
    EXPECT_FALSE(token->GetComponent<engine::BoxCollider2D>()->enabled()) << n;
    if (log.Contains("Yes Task Completed")) completed.push_back(n);
    // The message must go out on exactly the completing contacts, and only when there is a
    // receiver.
    EXPECT_EQ(log.Contains("Message Sent"), log.Contains("Yes Task Completed") && c.withReceiver) << n;
  }
  EXPECT_EQ(completed, c.completesAt);
  EXPECT_EQ(TouchReceiver::calls.size(), c.withReceiver ? c.completesAt.size() : 0u);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Touch, TouchCounter,
    ::testing::Values(CountCase{"FiveChildren", 5, true, {3, 6}}, CountCase{"FourChildren", 4, true, {2, 4, 6}},
                      CountCase{"TwoChildren", 2, true, {}}, CountCase{"NoReceiver", 5, false, {3, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- MyButton ---------------------------------------------------------------------------------------

TEST_F(TouchRouter, AWorldButtonSendsItsOperationWithItsIntegerUnlessItIsMinusOne) {
  // Two buttons share one object and one collider, so a single press must run both, in the order
  // they were added.
  Object* control = Box("Control", {0, 0});
  auto* withArg = control->AddComponent<icestand::MyButton>();
  withArg->targetObject = target;
  withArg->methodName = "Pick";
  // Zero is a real argument and must arrive as Pick(0); only the default of -1 selects the call
  // without an argument.
  withArg->parameterInt = 0;
  auto* plain = control->AddComponent<icestand::MyButton>();
  plain->targetObject = target;
  plain->methodName = "Ping";
  EXPECT_EQ(plain->parameterInt, -1);
  for (int press = 0; press < 2; ++press) {
    Press({0, 0});
    Release({0, 0});
  }
  EXPECT_EQ(TouchReceiver::calls, (std::vector<std::string>{"Pick(0)", "Ping", "Pick(0)", "Ping"}));

  TouchReceiver::calls.clear();
  // The flag is static and is set by hand here, with no panel in the world. It is lowered again
  // before the three steps, so a press that had merely been put off would show up in them.
  icestand::AdsPanelOpen::IsAdsPanelOpen = true;
  Press({0, 0});
  Release({0, 0});
  icestand::AdsPanelOpen::IsAdsPanelOpen = false;
  Step(3);
  EXPECT_EQ(TouchReceiver::calls, std::vector<std::string>{});  // not remembered for later
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(TouchRouter, AWorldButtonWithNoOperationNameLogsOneErrorAndChangesNothing) {
  Object* control = Box("Control", {0, 0});
  // methodName is left unset. One press and release must give a single error line, not one for
  // each half of the touch.
  control->AddComponent<icestand::MyButton>()->targetObject = target;
  Press({0, 0});
  Release({0, 0});
  EXPECT_EQ(log.errors(), std::vector<std::string>{"No receiver for  on Target"});
  EXPECT_EQ(TouchReceiver::calls, std::vector<std::string>{});
}

// ---- Collisions: the tray row ---------------------------------------------------------------------------

TEST_F(TouchRouter, ATrayEnteringTheRouterGlidesAndTiltsAndKeepsItsHandle) {
  Object* stand = Box("Stand", {0, 0}, {1, 1});
  stand->GetComponent<engine::BoxCollider2D>()->isTrigger = true;
  stand->AddComponent<icestand::Collisions>();
  Object* tray = Token("Tray", {3, 3});
  // The router picks what to do by tag; the tray starts outside the trigger and enters it with the
  // move to x = 0.2.
  tray->tag = "iceTray";
  tray->AddComponent<icestand::Drag>();
  Step();
  tray->SetPosition({0.2f, 0, 0});
  Step();
  Seconds(1.0f);
  EXPECT_NEAR(tray->localPosition.x, 0.9f, 1e-3f);
  EXPECT_NEAR(tray->localPosition.y, 3.27f, 1e-3f);
  // The position is read after one second and the angle after about 1.55, so the two end values
  // are checked at separate times.
  Seconds(0.55f);
  EXPECT_NEAR(tray->rotation(), 50.75f, 1e-3f);
  // Unlike a token in the completion zone, the tray keeps its collider on, and its Drag stays too.
  EXPECT_NE(tray->GetComponent<icestand::Drag>(), nullptr);
  EXPECT_TRUE(tray->GetComponent<engine::BoxCollider2D>()->enabled());
  EXPECT_EQ(log.errors(), std::vector<std::string>{});  // no controller was needed
}

// ---- AdsPanelOpen ---------------------------------------------------------------------------------------

TEST_F(TouchRouter, TheAdPanelFlagFollowsThePanelBeingShown) {
  Object* panel = engine::CreateObject("AdPanel");
  // Hidden before the component is added, so adding it must not raise the flag.
  panel->SetActive(false);
  auto* flag = panel->AddComponent<icestand::AdsPanelOpen>();
  EXPECT_FALSE(icestand::AdsPanelOpen::IsAdsPanelOpen);
  panel->SetActive(true);
  EXPECT_TRUE(icestand::AdsPanelOpen::IsAdsPanelOpen);
  panel->SetActive(false);
  EXPECT_FALSE(icestand::AdsPanelOpen::IsAdsPanelOpen);
  // Shown again so that the next check tests disabling the component alone, with its object still
  // active.
  panel->SetActive(true);
  flag->SetEnabled(false);
  EXPECT_FALSE(icestand::AdsPanelOpen::IsAdsPanelOpen);
  // Raises the flag once more; otherwise the last check would pass without the destruction
  // lowering it.
  flag->SetEnabled(true);
  engine::Destroy(panel);
  Step();
  EXPECT_FALSE(icestand::AdsPanelOpen::IsAdsPanelOpen);
}

}  // namespace
