// The gameplay scene, station by station, as its panels show them.
#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/media/Picture.h"
#include "engine/media/SpriteRenderer.h"
#include "game/autoplay/Bot.h"
#include "game/autoplay/Controls.h"
#include "game/interaction/DragDrop2D.h"
#include "game/interaction/Drag.h"
#include "game/stations/B_GamePlay.h"

namespace icestand::autoplay {

using engine::Picture;

namespace {

// The instance is dereferenced unchecked, so the stations may run only while the gameplay scene is
// loaded.
B_GamePlay& Game() { return *B_GamePlay::_instance; }
engine::Object* G(int slot) { return Game().G_items[slot].get(); }
engine::Object* Panel(int slot) { return Game().panelScenes[slot].get(); }
// The mould is looked up afresh through the current selection, so it follows the choice made at
// the mould station.
engine::Object* Mould() { return Game().mouldData[B_GamePlay::selectedMouldes].mouldObject.get(); }
// Both parts matter: an object with a Drag but no enabled collider cannot be picked up yet, and
// the stations wait instead.
bool Draggable(const engine::Object* o) { return o && o->GetComponent<Drag>() && ColliderOn(o); }
// A station's next control has slid in: shown with its centre on the screen.
bool SlidIn(const engine::Object* o) { return Shown(o) && OnScreen(Centre(o)); }
std::string Nth(const char* what, int n) { return what + std::string(" ") + std::to_string(n); }

}  // namespace

// Each call looks at the scene as it stands and returns one step, either an action or a wait. The
// stations keep little state of their own: they mostly test the latest stage first and work back,
// so a control left showing from an earlier stage does not draw the bot backwards.
Bot::Step Bot::Gameplay() {
  using Station = Step (Bot::*)();
  // Later panels first: for a frame or two of a hand-over two panels may be shown.
  static const std::pair<int, Station> kPanels[] = {
      {8, &Bot::Reshaping}, {7, &Bot::ConeChoice},   {6, &Bot::BowlToCone}, {5, &Bot::Machines},
      {4, &Bot::MachineChoice}, {3, &Bot::Unmoulding}, {2, &Bot::Freezer},    {1, &Bot::Pouring},
      {0, &Bot::MouldChoice},   {9, &Bot::Shop},
  };
  // The first active panel in the table's order wins: with 7 and 8 both active, Reshaping runs and
  // ConeChoice does not.
  for (auto [panel, station] : kPanels)
    if (Panel(panel)->activeInHierarchy()) return (this->*station)();
  return Wait("gameplay", "the next panel");
}

Bot::Step Bot::Shop() {
  engine::Object* go = G(21);
  if (!Shown(go)) return Wait("shop", "the customer's order");
  // The order is copied once, while its cone is still unset at -1, and only after the go control
  // shows. Later calls leave the record alone.
  if (ordering_ && order_.cone < 0) {
    order_.cone = B_GamePlay::ActiveconeInd;
    order_.ice = B_GamePlay::ActiveIceShapeInd;
    order_.ribbon = B_GamePlay::activeRibbonInd;
  }
  Shoot("04-shop");
  engine::Object* leave = ControlCalling(go, "ShopSceneOf");
  if (!leave) return Wait("shop", "a control to leave the shop");
  return Tap("shop", "a press on the go control", leave);
}

Bot::Step Bot::MouldChoice() {
  if (!Resting(G(31), 0.3)) return Wait("mould choice", "the banner");
  std::vector<int> moulds = ArgsCalling(Panel(0), "SelectButton");
  // The pick is stored before the press, so repeated calls aim at the same button. A new one is
  // drawn only when the stored value is not among the shown buttons, as with the initial -1.
  if (std::find(moulds.begin(), moulds.end(), order_.choices.mould) == moulds.end())
    order_.choices.mould = PickOf(moulds);
  engine::Object* button = ControlCalling(Panel(0), "SelectButton", order_.choices.mould);
  if (!button) return Wait("mould choice", "the mould buttons");
  Shoot("05-mould-choice");
  return Tap("mould choice", "a press on a mould", button);
}

Bot::Step Bot::Pouring() {
  // The next control is tested before the jug, so a finished pour is not followed by another drag.
  if (SlidIn(G(1))) return Tap("pouring", "a press on the next control", G(1));
  // The counter holds the layers already done: 0 means that layer 1 is being poured.
  int layer = Game().waterCounetr + 1;
  engine::Object* jug = G(0);
  if (Draggable(jug)) return DragTo("pouring", Nth("the jug carried for layer", layer), jug, {Centre(Mould())}, 0.6f);
  auto& water = Game().mouldData[B_GamePlay::selectedMouldes].waterLayers;
  // The length test guards the access to index 1. The picture waits until the second layer is
  // clearly visible.
  if (layer == 2 && water.Length() > 1 && water[1]->alpha() >= 0.4f) Shoot("06-pouring");
  return Wait("pouring", Nth("water poured into layer", layer));
}

// The stages are tested roughly from last to first: leave, take the mould out, reopen the door,
// freeze, start, set the dials, carry the mould in, open the door. Moving a test up or down can
// make the bot act on something that belongs to another stage.
Bot::Step Bot::Freezer() {
  B_GamePlay& game = Game();
  engine::Object* door = G(2);
  if (SlidIn(G(14))) return Tap("freezer", "a press on the next control", G(14));
  if (Shown(G(13)) && ColliderOn(G(13))) {
    // The frozen mould can already be pressable while the door is still moving, so the press is
    // held back until the door rests.
    if (!Resting(door, 0.2)) return Wait("freezer", "the door to open");
    return Tap("freezer", "the frozen mould taken out", G(13));
  }
  if (Shown(G(12)) && ColliderOn(G(12))) return Tap("freezer", "the door opened again", G(12));
  // The bar is the object two levels above the slider; its being active is what tells that
  // freezing is under way.
  engine::Object* bar = game.slider->gameObject()->parent()->parent();
  if (bar->activeInHierarchy()) {
    if (game.slider->fillAmount >= 0.5f) Shoot("07-freezer");
    return Wait("freezer", "the freezing");
  }
  if (Shown(G(9))) {
    // The tap count is captured when the step is made, so a later change of the counter cannot
    // alter it. A counter of 4 is recorded as 3 taps.
    return Tap("freezer", "a press on start", G(9), [this, taps = game.timeSetCounter - 1] { order_.choices.timeTaps = taps; });
  }
  if (Shown(G(6))) {
    // The counter is read as one more than the taps made: with 3 planned, the dial is tapped at 1,
    // 2 and 3 and left at 4. Only then does the temperature dial get its turn.
    if (game.timeSetCounter - 1 < plan_.timeTaps && ColliderOn(G(7)))
      return Tap("freezer", Nth("time dial tap", game.timeSetCounter), G(7));
    if (Shown(G(8)) && ColliderOn(G(8))) return Tap("freezer", Nth("temperature dial tap", game.tempSetCounter), G(8));
    return Wait("freezer", "the dials");
  }
  // The mould comes before the door, so once it can be dragged the door is not pressed again.
  if (Draggable(Mould())) return DragTo("freezer", "the mould carried in", Mould(), {Centre(G(5))}, 0.7f);
  if (Shown(G(3)) && ColliderOn(door)) return Tap("freezer", "the door opened", door);
  return Wait("freezer", "the mould");
}

Bot::Step Bot::Unmoulding() {
  if (SlidIn(G(17))) return Tap("unmoulding", "a press on the next control", G(17));
  engine::Object* mould = Mould();
  engine::Object* knocker = G(53);
  // With 4 pieces left this is knock 1, with 1 left knock 4; at zero or below there is nothing to
  // knock and the station waits.
  int left = mould->childCount() - 4;  // children from 4 on are the pieces still in the mould
  if (left == 2) Shoot("10-unmoulding");
  if (left > 0 && Draggable(knocker)) {
    // The knocker's place is read before the drag, so the path strikes the mould and ends where it
    // began.
    engine::Vec3 home = Centre(knocker);
    return DragTo("unmoulding", Nth("knock", 5 - left), knocker, {Centre(mould), home}, 0.8f);
  }
  return Wait("unmoulding", "the pieces to land");
}

Bot::Step Bot::MachineChoice() {
  std::vector<int> machines = ArgsCalling(Panel(4), "MachineSelection");
  // A planned machine that no shown button offers is replaced by a pick from those that are.
  int machine = std::find(machines.begin(), machines.end(), plan_.machine) != machines.end() ? plan_.machine
                                                                                              : PickOf(machines);
  engine::Object* button = ControlCalling(Panel(4), "MachineSelection", machine);
  if (!button) return Wait("machine choice", "the machine buttons");
  Shoot("11-machine-choice");
  // The machine is captured by value, so the number recorded is the one whose button this step
  // presses.
  return Tap("machine choice", "a press on a machine", button, [this, machine] { order_.choices.machine = machine; });
}

Bot::Step Bot::Machines() {
  B_GamePlay& game = Game();
  int machine = B_GamePlay::selectedMachine;
  // Indexed by the selected machine, which must be 0, 1 or 2.
  const int next[] = {20, 22, 27};
  if (SlidIn(G(next[machine]))) return Tap("machine", "a press on the next control", G(next[machine]));
  // Four bowl taps come before any machine is run. The bowl is read anew on each call, and a
  // missing one or one without an enabled collider means waiting.
  if (game.IceCountr < 4) {
    engine::Object* bowl = game.tempObj.get();
    if (!bowl || !ColliderOn(bowl)) return Wait("machine", "the bowl");
    return Tap("machine", Nth("bowl tap", game.IceCountr + 1), bowl);
  }
  if (machine == 2) {
    float shown = Picture::Of(G(24)).alpha();
    if (shown >= 0.5f) Shoot("12-machine");
    engine::Object* start = G(50)->GetChild(0);  // the start button; it gives way while the machine runs
    // The nearly invisible product picture tells that the machine has not run yet; without that
    // test a start button still showing could be pressed twice.
    if (Shown(start) && shown < 0.01f) return Tap("machine", "a press on start", start);
    return Wait("machine", "the machine to finish");
  }
  engine::Object* run = G(machine == 0 ? 28 : 64);
  // A Ref is kept rather than a plain pointer because the callbacks below use it on later frames,
  // when the object may be gone.
  engine::Ref<engine::Object> product = G(machine == 0 ? 29 : 30);
  if (Picture::Of(product).alpha() >= 0.95f || !ColliderOn(run)) return Wait("machine", "the machine to finish");
  // Held until the product shows.
  Step step = Tap("machine", "the run button held", run);
  engine::Vec3 at = step.action->at;
  // The tap is turned into a hold at the same point. The screen position is worked out when the
  // gesture is made, not now. The touch lifts once the product is 0.95 opaque or has gone, and
  // after 8 seconds at the latest.
  step.action->gesture = [at, product] {
    return Gesture::Hold(ScreenPoint(at), 8, [product] { return !product || Picture::Of(product).alpha() >= 0.95f; });
  };
  // The picture is taken from 0.6 on, below the 0.95 that ends the hold, so it catches the machine
  // at work.
  step.action->during = [this, product](double) {
    if (product && Picture::Of(product).alpha() >= 0.6f) Shoot("12-machine");
  };
  return step;
}

Bot::Step Bot::BowlToCone() {
  B_GamePlay& game = Game();
  if (SlidIn(G(23))) return Tap("bowl to cone", "a press on the next control", G(23));
  if (game.con >= 2) Shoot("13-bowl-to-cone");  // once, mid-way (a drag may deliver past 2)
  engine::Object* spoon = G(35);
  // Each drag passes over one point and ends at another, and is repeated while the count is below
  // 5. A count of 2 is announced as scoop 3.
  if (game.con < 5 && Draggable(spoon))
    return DragTo("bowl to cone", Nth("scoop", game.con + 1), spoon, {Centre(G(37)), Centre(G(38))}, 1.0f);
  return Wait("bowl to cone", "the filled cone");
}

Bot::Step Bot::ConeChoice() {
  B_GamePlay& game = Game();
  std::vector<int> cones = ArgsCalling(Panel(7), "ConeSelection");
  if (std::find(cones.begin(), cones.end(), order_.choices.shape) == cones.end()) {
    // The order's ice is one of the sauced pictures of the cone shape that makes it.
    const engine::Sprite* ice = game.hints.iceShape->sprite;
    // Stays -1 when no shape has this sprite. Sprites are compared by identity, and if several
    // shapes hold it the last one is kept.
    int match = -1;
    for (long s = 0; s < game.coneShapes.Length(); ++s) {
      const auto& flavours = game.coneShapes[s].coneFlavours.raw();
      if (std::find(flavours.begin(), flavours.end(), ice) != flavours.end()) match = static_cast<int>(s);
    }
    // With the ice found under shape 2 and no difference planned in the shape, 2 is chosen.
    // Otherwise the choice falls to PickOf, which is also given the match.
    bool differ = plan_.differ == Differ::Shape || match < 0;
    order_.choices.shape = differ ? PickOf(cones, match) : match;
  }
  engine::Object* button = ControlCalling(Panel(7), "ConeSelection", order_.choices.shape);
  if (!button) return Wait("cone choice", "the cone buttons");
  Shoot("14-cone-choice");
  return Tap("cone choice", "a press on a cone", button);
}

Bot::Step Bot::Reshaping() {
  if (SlidIn(G(18))) {
    // Without a cream bag the piping is skipped and the next control is pressed straight away.
    engine::Object* slide = Game().creamBag;
    engine::Object* bag = slide ? slide->GetComponentInChildren<DragDrop2D>()->gameObject() : nullptr;
    if (bag && !visit_.piped) {
      // The bag must have reached its local origin and come to rest, since the path below is
      // computed from where it is now.
      if (engine::Distance(slide->localPosition.xy(), {0, 0}) > 0.01f || !Resting(slide, 0.2))
        return Wait("reshaping", "the piping bag");
      // A squiggle of cream over the ice: the bag is held at its centre, the nozzle below it.
      engine::Vec3 ice = G(68)->position(), lift = bag->position() - bag->GetComponent<DragDrop2D>()->startingPoint->position();
      std::vector<engine::Vec3> nozzle = {ice + engine::Vec3(-0.65f, 0.25f), ice + engine::Vec3(-0.33f, 0.6f),
                                          ice + engine::Vec3(0, 0.25f), ice + engine::Vec3(0.33f, 0.6f),
                                          ice + engine::Vec3(0.65f, 0.25f)};
      // The drag moves the bag, not the nozzle, so each point is shifted by the offset between
      // them: with the nozzle 1 unit below, a target height of 0.25 becomes 1.25.
      for (engine::Vec3& p : nozzle) p = p + lift;
      Step step = DragTo("reshaping", "cream piped", bag, nozzle, 1.6f, [this] { visit_.piped = true; });
      // The threshold of 1.5 lies just short of the 1.6 given to the drag, so the squiggle is
      // nearly complete in the picture.
      step.action->during = [this](double held) {
        if (held >= 1.5) Shoot("15-piping");
      };
      return step;
    }
    // Rest is needed only for the picture; the press below is returned either way.
    if (Resting(G(18), 0.2)) Shoot("16-reshaping");  // the finished shape, unmasked
    return Tap("reshaping", "a press on the next control", G(18));
  }
  engine::Object* done = ControlCalling(Panel(8), "ReshapeComplete");
  if (!done || !Shown(done)) return Wait("reshaping", "the next control");
  engine::Object* tool = G(32);
  // The flag allows one round of strokes. If the tool cannot be dragged, the station goes straight
  // to pressing done.
  if (!visit_.sculpted && Draggable(tool)) {
    // A few strokes over the ice before declaring the shape done.
    engine::Vec3 ice = G(68)->position();
    std::vector<engine::Vec3> strokes = {ice + engine::Vec3(-0.8f, 0.5f), ice + engine::Vec3(0.8f, 1.1f),
                                         ice + engine::Vec3(-0.6f, 1.7f), ice + engine::Vec3(0.5f, 2.2f)};
    return DragTo("reshaping", "the ice shaped", tool, strokes, 1.5f, [this] { visit_.sculpted = true; });
  }
  return Tap("reshaping", "a press on done", done);
}

}  // namespace icestand::autoplay
