// The topping scene: sauce, the decorations, serving and the result screen.
#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/media/Picture.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/RewardedButton.h"
#include "game/autoplay/Bot.h"
#include "game/autoplay/Controls.h"
#include "game/interaction/Drag.h"
#include "game/stations/B_GamePlay.h"
#include "game/topping/C_ToppingManager.h"
#include "game/utility/SnapScrollList.h"

namespace icestand::autoplay {

namespace {

C_ToppingManager& Top() { return *C_ToppingManager::instance; }
engine::Object* T(int slot) { return Top().T_items[slot].get(); }

// Indices of a sprite list whose entry matches `want` (by identity, or by name).
std::vector<int> Matching(const engine::Slots<const engine::Sprite*>& list, const engine::Sprite* want, bool byName) {
  std::vector<int> out;
  for (long i = 0; i < list.Length(); ++i) {
    const engine::Sprite* s = list[i];
    if (s == want || (byName && s && want && s->name == want->name)) out.push_back(static_cast<int>(i));
  }
  return out;
}
std::vector<int> AllOf(long count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(i);
  return out;
}
std::vector<int> Without(const std::vector<int>& all, const std::vector<int>& drop) {
  std::vector<int> out;
  for (int i : all)
    if (std::find(drop.begin(), drop.end(), i) == drop.end()) out.push_back(i);
  return out;
}

// The decoration panels: the operation their choices call, and what the choice is called.
struct Decoration {
  const char* operation;
  const char* name;
};
// The lock over a choice that a rewarded ad opens, while it is shown.
engine::Object* LockOver(engine::Object* choice) {
  auto* lock = choice ? choice->GetComponentInChildren<RewardedButton>() : nullptr;
  return lock && lock->isActiveAndEnabled() ? lock->gameObject() : nullptr;
}

constexpr Decoration kDecorations[] = {
    {"ConeUpdate", "cone"}, {"ConefceUpdate", "face"}, {"RibbonUpdate", "ribbon"}, {"FruiteSelected", "fruit"}};

}  // namespace

Bot::Step Bot::Topping() {
  if (!visit_.toppingPlanned) PlanTopping();
  if (Shown(T(32)) || Shown(T(33))) return Result();
  if (Top().objectPanels[0]->activeInHierarchy() && T(14)->activeInHierarchy()) return Sauce();
  return Decorate();
}

// Reads the order off the hint and decides each choice: the matching one, or for the one way
// this order is to differ, another.
void Bot::PlanTopping() {
  C_ToppingManager& top = Top();
  visit_.toppingPlanned = true;
  const engine::Sprite* cone = engine::Picture::Of(T(2)).sprite();
  const engine::Sprite* ribbon = engine::Picture::Of(T(3)).sprite();
  const engine::Sprite* ice = engine::Picture::Of(T(4)).sprite();
  auto choose = [this](const std::vector<int>& all, const std::vector<int>& match, bool differ) {
    std::vector<int> pool = differ || match.empty() ? Without(all, match) : match;
    if (pool.empty()) pool = all;
    return pool[static_cast<size_t>(Pick(static_cast<int>(pool.size())))];
  };
  Choices& c = order_.choices;
  c.cone = choose(AllOf(top.coneSprites.Length()), Matching(top.coneSprites, cone, true), plan_.differ == Differ::Cone);
  c.ribbon = choose(AllOf(top.ConeRibbon.Length()), Matching(top.ConeRibbon, ribbon, false),
                    plan_.differ == Differ::Ribbon);
  const auto& sauces = top.flavours[B_GamePlay::selectedCone].falvourSprites;
  c.sauce = choose(AllOf(sauces.Length()), Matching(sauces, ice, false), plan_.differ == Differ::Sauce);
  c.face = Pick(static_cast<int>(top.coneFce.Length()));
  c.fruit = Pick(static_cast<int>(top.ConeFruit.Length()));
  // Each decoration's panel, visited in an order of the bot's choosing.
  for (const Decoration& d : kDecorations)
    for (long p = 1; p < top.objectPanels.Length(); ++p)
      if (ControlCalling(top.objectPanels[p], d.operation, kAnyArg, true)) {
        visit_.decorations.push_back(static_cast<int>(p));
        break;
      }
  std::shuffle(visit_.decorations.begin(), visit_.decorations.end(), rng_);
}

Bot::Step Bot::Sauce() {
  C_ToppingManager& top = Top();
  engine::Object* bottle = T(0);
  bool carried = bottle->GetComponent<Drag>() != nullptr;
  if (top.buttonActive && top.SliderBottleColor->fillAmount >= 0.4f) Shoot("17-sauce");
  if (!visit_.bottleChosen) {
    engine::Object* button = ControlCalling(top.objectPanels[0], "BottleClick", order_.choices.sauce);
    if (!button) return Wait("sauce", "the sauce bottles");
    return Tap("sauce", "a sauce chosen", button, [this] { visit_.bottleChosen = true; });
  }
  if (carried && Shown(T(40)) && ColliderOn(bottle))
    return DragTo("sauce", "the bottle carried to the treat", bottle, {Centre(T(5))}, 0.7f);
  if (!carried && !top.buttonActive && Shown(T(15)))
    return Tap("sauce", "a press on the sauce-done control", T(14));
  return Wait("sauce", "the pour");
}

Bot::Step Bot::Decorate() {
  C_ToppingManager& top = Top();
  if (visit_.decorated < visit_.decorations.size()) {
    int p = visit_.decorations[visit_.decorated];
    engine::Object* panel = top.objectPanels[p];
    const Decoration* d = nullptr;
    for (const Decoration& k : kDecorations)
      if (ControlCalling(panel, k.operation, kAnyArg, true)) d = &k;
    std::string name = d ? d->name : "decoration";
    if (!panel->activeInHierarchy()) return Tap("decorating", "the " + name + " panel opened", top.MainButtons[p]);
    Choices& c = order_.choices;
    int choice = name == "cone" ? c.cone : name == "face" ? c.face : name == "ribbon" ? c.ribbon : c.fruit;
    if (name != "fruit" || !visit_.fruitChosen) {
      engine::Object* button = d ? ControlCalling(panel, d->operation, choice) : nullptr;
      // A choice out of view in a row that scrolls: the row's arrow brings it in.
      if (auto* row = panel->GetComponent<SnapScrollList>(); !button && d && row) {
        if (row->moving()) return Wait("decorating", "the " + name + " row");
        if (engine::Object* arrow = row->ButtonTowards(ControlCalling(panel, d->operation, choice, true)))
          return Tap("decorating", "the " + name + " row moved on", arrow);
      }
      if (!button) return Wait("decorating", "the " + name + " choices");
      if (engine::Object* lock = LockOver(button)) {
        // Now and then the bot watches the ad that opens a locked choice; else it takes an open one.
        if (plan_.unlock && visit_.unlockAskedAt < 0) {
          Step step = Tap("decorating", "a press on the " + name + " lock", lock, [this] { visit_.unlockAskedAt = now_; });
          step.action->seen = button;  // the lock itself is a see-through veil over it
          return step;
        }
        if (visit_.unlockAskedAt >= 0 && now_ - visit_.unlockAskedAt < 2)
          return Wait("decorating", "the ad that opens the " + name);
        std::vector<int> open;
        for (int arg : ArgsCalling(panel, d->operation))
          if (!LockOver(ControlCalling(panel, d->operation, arg))) open.push_back(arg);
        if (open.empty()) return Wait("decorating", "an open " + name);
        (name == "face" ? c.face : c.fruit) = open[static_cast<size_t>(Pick(static_cast<int>(open.size())))];
        return Wait("decorating", "a " + name + " chosen");
      }
      return Tap("decorating", "a " + name + " chosen", button, [this, name] {
        if (name == "fruit") visit_.fruitChosen = true;
        else ++visit_.decorated;
      });
    }
    // The fruit goes where the hint ring shows, the further pieces between it and the middle of the treat.
    if (visit_.fruitTaps == 0) visit_.fruitAt = Shown(T(35)) ? T(35)->position() : Centre(T(12));
    static const float kTowardsMiddle[] = {0, 0.4f, 0.7f};
    engine::Vec3 at = engine::Lerp(visit_.fruitAt, Centre(T(12)), kTowardsMiddle[visit_.fruitTaps % 3]);
    Step step = TapAt("decorating", "fruit piece " + std::to_string(visit_.fruitTaps + 1), T(12), at, [this] {
      if (++visit_.fruitTaps >= plan_.fruitPieces) ++visit_.decorated;
    });
    step.action->seen = T(5);  // the treat as drawn; the layer pressed is see-through
    return step;
  }
  if (!Shown(T(25))) {
    // Panels are opened until the finish control shows.
    for (int p : visit_.decorations)
      if (!top.objectPanels[p]->activeInHierarchy())
        return Tap("decorating", "panel opening " + std::to_string(top.click1 + 1), top.MainButtons[p]);
    return Wait("decorating", "the finish control");
  }
  for (auto& button : top.coneButtons)
    if (auto* b = button->GetComponent<engine::Button>(); b && !b->interactable) return Wait("decorating", "the cone to land");
  Shoot("18-decorating");
  return Tap("serving", "a press on the finish control", T(25));
}

Bot::Step Bot::Result() {
  bool won = Shown(T(32));
  if (visit_.resultAt < 0) {
    visit_.resultAt = now_;
    if (ordering_) FinishOrder(won);
  }
  if (now_ - visit_.resultAt < 1.5) return Wait("result", "a look at the result");
  Shoot(won ? "19-win" : "20-lose");
  if (options_.orders > 0 && static_cast<int>(orders_.size()) >= options_.orders) {
    finished_ = true;
    Leave();
    return Wait("result", "nothing more");
  }
  bool home = options_.homeEvery > 0 && orders_.size() % static_cast<size_t>(options_.homeEvery) == 0;
  if (home) return Tap("result", "a press on Home", T(38));
  return Tap("result", "a press on Replay", T(won ? 37 : 39), [this] { StartOrder(); });
}

}  // namespace icestand::autoplay
