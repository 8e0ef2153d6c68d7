// The shop's chalkboard end to end: its chalk pieces pick the colour of the next line, its sponge
// wipes the board, and a press on either, or on the sign that opens the board, leaves no chalk.
#include "stations/PlayScripts.h"

using namespace road;

namespace {

const std::string kShelf = "@Shop/Chalkboard/Shelf/";
const std::string kLines = "@DrawLine.lineParent";

// A tap as a finger makes it: pressed, moved a little (to a world point), let go.
std::string Nudge(const std::string& target, const std::string& to) {
  return Line("press " + target) + Line("move " + to) + Wait(0.1) + Line("release") + Wait(0.1);
}

std::string OpenBoard() { return ToScene() + Nudge("@Shop/ChalkboardSign", "1.85,-0.25") + Wait(0.2); }

int Children(const Json& dump) { return dump.value("children", -1); }

TEST(Chalkboard, APickedChalkColoursTheNextLineAndShowsAsPicked) {
  Play run(OpenBoard() + Drag("-1,1", "1,1", 0.3) + Dump("@DrawLine.currLine") + Dump(kLines) +
           Nudge(kShelf + "Chalk1", "-0.8,-2.9") + Dump(kLines) + Drag("-1,0", "1,0", 0.3) + Dump("@DrawLine.currLine") + Dump(kShelf + "Chalk0") +
           Dump(kShelf + "Chalk1") + Dump(kShelf + "Picked"));
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  EXPECT_EQ(run.Dump("@DrawLine.currLine", 0)["line"]["color"], "#F4F1E8FF");  // white until one is picked
  EXPECT_EQ(Children(run.Dump(kLines, 0)), 1);  // the press that opened the board drew nothing
  const Json pink = run.Dump("@DrawLine.currLine", 1)["line"];
  EXPECT_EQ(pink["color"], "#FF9EC4FF");
  EXPECT_GT(pink["points"].get<int>(), 2);
  EXPECT_EQ(Children(run.Dump(kLines, 1)), Children(run.Dump(kLines, 0)));  // the press on the chalk drew nothing
  // The picked piece stands raised in its ring; the others rest on the shelf.
  const Json white = run.Dump(kShelf + "Chalk0"), picked = run.Dump(kShelf + "Chalk1"), ring = run.Dump(kShelf + "Picked");
  EXPECT_NEAR(picked["local"][1].get<double>() - white["local"][1].get<double>(), 0.14, 1e-3);
  ExpectAt(ring, picked["local"][0].get<double>(), picked["local"][1].get<double>(), "local");
}

TEST(Chalkboard, TheSpongeSweepsTheBoardAndItsLinesFadeAndGo) {
  Play run(OpenBoard() + Drag("-1,1", "1,1", 0.3) + Drag("-1,0", "1,-0.5", 0.3) + Dump(kLines) + Dump(kLines + "/1") +
           Dump(kShelf + "Sponge") + Nudge(kShelf + "Sponge", "1.6,-2.9") + Dump(kShelf + "Sponge") + Dump(kLines + "/1") +
           Dump(kLines) + Wait(0.7) +
           Dump(kLines) + Dump(kShelf + "Sponge") + Drag("-1,1", "1,1", 0.3) + Dump(kLines));
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  EXPECT_GE(Children(run.Dump(kLines, 0)), 2);
  // Under way: the sponge is up on the board and the lines fade into its green.
  EXPECT_GT(run.Dump(kShelf + "Sponge", 1)["pos"][1].get<double>(), -1.5);
  EXPECT_EQ(run.Dump(kLines + "/1", 0)["line"]["color"], "#F4F1E8FF");
  const std::string fading = run.Dump(kLines + "/1", 1)["line"]["color"];
  EXPECT_NE(fading, "#F4F1E8FF");
  EXPECT_NE(fading, "#3E5A52FF");
  EXPECT_EQ(Children(run.Dump(kLines, 1)), Children(run.Dump(kLines, 0)));  // the sponge's own press drew nothing
  // Done: no line left, the sponge back on the shelf, and the board takes new lines.
  EXPECT_EQ(Children(run.Dump(kLines, 2)), 0);
  EXPECT_EQ(run.Dump(kShelf + "Sponge", 2)["pos"], run.Dump(kShelf + "Sponge", 0)["pos"]);
  EXPECT_EQ(Children(run.Dump(kLines, 3)), 1);
  int squishes = 0;
  for (auto& e : run.Events("sound", "act", "play")) squishes += e["clip"] == "vo_spounge";
  EXPECT_EQ(squishes, 1);
}

}  // namespace
