// The snapping scroll list on the topping scene's fruit row, by pointer through the runner.
#include <gtest/gtest.h>

#include <algorithm>

#include "topping/ToppingRun.h"

namespace {

const std::string kRow = "@Canvas/Panels/FruitPanel/";
std::string Dumps() {
  std::string out;
  for (int i = 0; i < 4; ++i) out += "dump " + kRow + "Fruit" + std::to_string(i) + "\n";
  return out + "dump " + kRow + "PreviousFruits\ndump " + kRow + "NextFruits\n";
}
const std::string kToRow = topping::Pour(0) + topping::EndSauce() + topping::Open(4);

// The fruits in view after the n-th set of dumps, and the two arrows' states.
struct View {
  std::vector<int> shown;
  bool previous, next;  // interactable
  bool operator==(const View&) const = default;
};
View ViewAt(const topping::Run& run, size_t n) {
  View v;
  for (int i = 0; i < 4; ++i)
    if (run.Dump(kRow + "Fruit" + std::to_string(i), n)["active"]) v.shown.push_back(i);
  v.previous = run.Dump(kRow + "PreviousFruits", n).value("interactable", false);
  v.next = run.Dump(kRow + "NextFruits", n).value("interactable", false);
  return v;
}
// The cue "buttonPress" fired in (from, to] of game time.
size_t Presses(const topping::Run& run, double from, double to) {
  size_t n = 0;
  for (auto& e : run.Events("sound", "name", "buttonPress")) n += e["t"].get<double>() > from && e["t"].get<double>() <= to;
  return n;
}
double TimeOf(const topping::Run& run, size_t n) { return run.Dump(kRow + "Fruit0", n)["t"].get<double>(); }

}  // namespace

TEST(SnapScrollList, ArrowsStepOneItemWithTheirCueAndStopAtTheEnds) {
  topping::Run run({}, kToRow + Dumps() + "wait 0.2\n" +                                   // 0
                           "tap " + kRow + "NextFruits\nwait 0.4\n" + Dumps() +          // 1
                           "tap " + kRow + "NextFruits\nwait 0.4\n" + Dumps() +          // 2: at the end, dimmed
                           "tap " + kRow + "PreviousFruits\nwait 0.4\n" + Dumps());      // 3
  EXPECT_EQ(ViewAt(run, 0), (View{{0, 1, 2}, false, true}));
  EXPECT_EQ(ViewAt(run, 1), (View{{1, 2, 3}, true, false}));
  EXPECT_EQ(ViewAt(run, 2), (View{{1, 2, 3}, true, false}));
  EXPECT_EQ(ViewAt(run, 3), (View{{0, 1, 2}, false, true}));
  // One cue per arrow press that went through; the dimmed arrow takes no press.
  EXPECT_EQ(Presses(run, TimeOf(run, 0), TimeOf(run, 1)), 1u);
  EXPECT_EQ(Presses(run, TimeOf(run, 1), TimeOf(run, 2)), 0u);
  EXPECT_EQ(Presses(run, TimeOf(run, 2), TimeOf(run, 3)), 1u);
  // At rest every item sits on a whole slot, 220 canvas units apart.
  EXPECT_FLOAT_EQ(run.Dump(kRow + "Fruit1", 1)["local"][0].get<float>(), -220);
  EXPECT_FLOAT_EQ(run.Dump(kRow + "Fruit3", 1)["local"][0].get<float>(), 220);
}

TEST(SnapScrollList, ADragSettlesOnTheNearestItemAndChoosesNothing) {
  // Drags that start on the open fruit in the middle (x 0); one item is 220 canvas units, 1.146 world units.
  topping::Run run({}, kToRow + "wait 0.2\n" + Dumps() +
                           "drag " + kRow + "Fruit1 -0.458,-4.271 0.3\nwait 0.5\n" + Dumps() +  // 0.4 item: back
                           "drag " + kRow + "Fruit1 -1.604,-4.271 0.3\nwait 0.5\n" + Dumps() +  // 1.4 items: one on
                           "drag " + kRow + "Fruit2 -4,-4.271 0.3\nwait 0.5\n" + Dumps());      // far past the end
  EXPECT_EQ(ViewAt(run, 1).shown, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ViewAt(run, 2).shown, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ViewAt(run, 3).shown, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(run.Dump(kRow + "Fruit2", 2)["local"][0].get<float>(), 0);
  // The drags took the presses from the fruits' buttons: no fruit was chosen.
  std::vector<std::string> clips;
  for (auto& e : run.Events("sound"))
    if (e["t"].get<double>() > TimeOf(run, 0)) clips.push_back(e.value("clip", ""));
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "vo_put_strawberry"), 0);
  EXPECT_EQ(Presses(run, TimeOf(run, 0), TimeOf(run, 3)), 0u);  // a drag is no button press
}
