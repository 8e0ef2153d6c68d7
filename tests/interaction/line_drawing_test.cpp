// DrawLine and DragDrop2D through the engine's pointer routing and frame loop.
#include <gmock/gmock.h>

#include <map>

#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/services/Trace.h"
#include "game/ads/AdsPanelOpen.h"
#include "game/interaction/DragDrop2D.h"
#include "game/interaction/DrawLine.h"
#include "game/stations/B_GamePlay.h"
#include "interaction/TouchWorld.h"
#include "support/Clips.h"

using engine::LineRenderer;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using icestand::DragDrop2D;
using icestand::DrawLine;

namespace {

// Draws lines through two components, DrawLine straight from the pointer and DragDrop2D from a
// nozzle on a dragged bag, and checks the points, logs, particles and sound that result. Both
// fixtures share a stroke template under an inactive parent and an object that collects the drawn
// lines as children, so a test reads the result from those children. Each fixture fills in its
// component's fields before running the first frame, and each pointer step after that is one more
// frame.
class LineWorld : public TouchWorld {
 protected:
  void SetUp() override {
    TouchWorld::SetUp();
    Object* templates = engine::CreateObject("Templates");
    templates->SetActive(false);
    stroke = engine::CreateObject("Stroke", templates);
    stroke->AddComponent<LineRenderer>()->SetPositionCount(1);
    lines = engine::CreateObject("Lines");
  }
  // Reads the children afresh on each call, in child order, which the tests take as drawing order:
  // index 0 is the first line.
  std::vector<LineRenderer*> Drawn() const {
    std::vector<LineRenderer*> out;
    for (auto& child : lines->children()) out.push_back(child->GetComponent<LineRenderer>());
    return out;
  }
  static void ExpectPoints(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    // A fatal failure leaves only this helper, not the calling test. It has to come first, since
    // the loop indexes both lists by the size of one.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "point " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "point " << i;
      EXPECT_NEAR(got[i].z, want[i].z, 1e-4f) << "point " << i;
    }
  }
  // Counts info lines from every source, so a test that uses it relies on the pen being the only
  // one to log.
  int InfoLines() const { return static_cast<int>(log.infos().size()); }
  Object* stroke = nullptr;
  Object* lines = nullptr;
};

class DrawLineTest : public LineWorld {
 protected:
  void SetUp() override {
    LineWorld::SetUp();
    pen = engine::CreateObject("Board")->AddComponent<DrawLine>();
    pen->line = stroke;
    pen->lineParent = lines;
    Step();
  }
  DrawLine* pen = nullptr;
};

TEST_F(DrawLineTest, APointIsAcceptedOnlyBeyondTheThresholdAndEachIsLoggedOnce) {
  Press({1, 1});  // accepted: nothing came before
  EXPECT_EQ(pen->linePoints.size(), 1u);
  // Fatal, because the next line reads the first entry. The logged z of -9.70 is 0.3 in front of
  // the camera, which stands at -10.
  ASSERT_EQ(InfoLines(), 1);
  EXPECT_THAT(log.infos()[0], testing::StartsWith("(1.00, 1.00, -9.70)"));
  for (int i = 0; i < 5; ++i) MoveTo({1, 1});  // holding still
  MoveTo({1.0005f, 1});                         // half the threshold
  EXPECT_EQ(pen->linePoints.size(), 1u);
  MoveTo({1.0105f, 1});  // ten times the threshold from the last accepted point
  EXPECT_EQ(pen->linePoints.size(), 2u);
  EXPECT_EQ(InfoLines(), 2);
  Release({1.0105f, 1});
  EXPECT_TRUE(pen->linePoints.empty());
  EXPECT_FALSE(pen->isDrawLine);
  EXPECT_EQ(pen->lineCount, 2);  // carried over
}

TEST_F(DrawLineTest, ALaterLineKeepsThePressPointAtPositionZeroAndBothLinesStay) {
  Press({-1, 0});
  MoveTo({0, 0});
  Release({0, 0});
  ASSERT_EQ(Drawn().size(), 1u);
  ExpectPoints(Drawn()[0]->positions, {{-1, 0, -9.7f}, {0, 0, -9.7f}});

  Press({0, 2});
  MoveTo({1, 2});
  MoveTo({2, 2});
  Release({2, 2});
  ASSERT_EQ(Drawn().size(), 2u);
  // Position zero lies at the camera's own depth, -10, while the accepted points after it lie at
  // -9.7. The first line has -9.7 throughout.
  ExpectPoints(Drawn()[1]->positions, {{0, 2, -10}, {1, 2, -9.7f}, {2, 2, -9.7f}});
  EXPECT_EQ(Drawn()[0]->positions.size(), 2u);  // the first line is left as it was

  // A press within the threshold of the last accepted point adds nothing that frame.
  Press({2, 2});
  // The release emptied linePoints, but the last accepted point outlives it: from (2, 2) to (2, 2)
  // is no distance, so the press is not accepted.
  EXPECT_TRUE(pen->linePoints.empty());
}

class DragDrop2DTest : public LineWorld {
 protected:
  void SetUp() override {
    LineWorld::SetUp();
    Object* game = engine::CreateObject("GamePlay");
    auto* controller = game->AddComponent<icestand::B_GamePlay>();
    controller->SetEnabled(false);
    sprinkles = engine::CreateObject("Sprinkles")->AddComponent<engine::ParticleSystem>();
    // Four empty entries put the sprinkles at index 4.
    for (int i = 0; i < 4; ++i) controller->particles.push_back(nullptr);
    controller->particles.push_back(sprinkles);
    icestand::B_GamePlay::_instance = controller;

    Object* station = engine::CreateObject("Piping");
    Object* area = engine::CreateObject("Area", station);
    // The two corner children span the drawing area from (-1, -1) to (1, 1); the bag starts
    // outside it at (2, -2).
    engine::CreateObject("BL", area)->localPosition = {-1, -1, 0};
    engine::CreateObject("TR", area)->localPosition = {1, 1, 0};
    bag = Box("Bag", {2, -2});
    bag->SetParent(station);
    Object* nozzle = engine::CreateObject("Nozzle", bag);
    // Lines start half a unit below the bag's centre: with the bag at (0, 0), the point drawn is
    // (0, -0.5).
    nozzle->localPosition = {0, -0.5f, 0};
    drag = bag->AddComponent<DragDrop2D>();
    drag->line = stroke;
    drag->lineParent = lines;
    drag->startingPoint = nozzle;
    drag->lineDrawArea = area;
    Step();
  }
  // Matches the whole text of a log line, not a part of it.
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : log.infos()) n += l == text;
    return n;
  }
  engine::ParticleSystem* sprinkles = nullptr;
  Object* bag = nullptr;
  DragDrop2D* drag = nullptr;
};

TEST_F(DragDrop2DTest, CrossingTheEdgeAndBackOpensASecondLineAndTheFirstStays) {
  EXPECT_EQ(drag->BL, (Vec3{-1, -1, 0}));
  EXPECT_EQ(drag->TR, (Vec3{1, 1, 0}));
  Press({2.2f, -2});  // grabbed 0.2 right of its centre
  MoveTo({0.2f, 0});  // inside: a line opens at the nozzle
  // With the grab offset of -0.2 the bag moves to (0.5, 0.5) and the nozzle to (0.5, 0), the
  // line's second point.
  MoveTo({0.7f, 0.5f});
  ASSERT_EQ(Drawn().size(), 1u);
  ExpectPoints(Drawn()[0]->positions, {{0, -0.5f, 0}, {0.5f, 0, 0}});
  // The bag and its nozzle are now at x = 2, past the area's right edge at 1.
  MoveTo({2.2f, 0.5f});  // outside: the line closes
  EXPECT_FALSE(drag->initLine);
  MoveTo({0.2f, 0.5f});  // back in: a second line
  ASSERT_EQ(Drawn().size(), 2u);
  EXPECT_EQ(Drawn()[0]->positions.size(), 2u);
  Release({-3, 3});
  ExpectPoints({bag->position()}, {{2, -2, 0}});  // back where the press began
  EXPECT_TRUE(drag->linePoints.empty());
}

TEST_F(DragDrop2DTest, OutsideTheAreaEveryHoldFrameStartsAndStopsTheSprinklesAndMissesTheSound) {
  std::map<std::string, int> acts;
  engine::Trace::SetSink([&](const nlohmann::json& e) {
    // The event kind is tested first, so the name is looked up only on particle events.
    if (e["ev"] == "particle" && e["name"] == "Sprinkles") ++acts[e["act"].get<std::string>()];
  });
  Press({2, -2});
  for (int i = 0; i < 3; ++i) MoveTo({2, -2.5f});
  // The sink holds a reference to the local map, so it has to be removed before the test returns.
  engine::Trace::SetSink(nullptr);
  // Three hold frames give three starts and three stops; the press frame adds none.
  EXPECT_EQ(acts["play"], 3);
  EXPECT_EQ(acts["stop"], 3);
  EXPECT_EQ(Count("Cream Sound Missing"), 3);
  Release({2, -2.5f});
  EXPECT_EQ(Count("Cream Sound Missing"), 4);  // the release stops it too
}

TEST_F(DragDrop2DTest, TheSqueezePlaysWhileInsideAndTheSprinklesRunWithIt) {
  // The source keeps a pointer to the clip, and the scene outlives the test body until TearDown,
  // so the clip is static.
  static const engine::AudioClip squeeze = MakeClip("cream_squeeze");
  // Nothing hands this source to the drag component, which has to find it by itself. The zero
  // count at the end shows that it did.
  auto* sound = engine::CreateObject("cream_s")->AddComponent<engine::AudioSource>();
  sound->clip = &squeeze;
  Press({2, -2});
  MoveTo({0, 0});
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sprinkles->isPlaying());
  MoveTo({3, 0});
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_FALSE(sprinkles->isPlaying());
  EXPECT_EQ(Count("Cream Sound Missing"), 0);
}

TEST_F(DragDrop2DTest, WithTheAdPanelFlagUpPressHoldAndReleaseDoNothing) {
  icestand::AdsPanelOpen::IsAdsPanelOpen = true;
  Press({2, -2});
  MoveTo({0, 0});
  ExpectPoints({bag->position()}, {{2, -2, 0}});
  EXPECT_FALSE(sprinkles->isPlaying());
  icestand::AdsPanelOpen::IsAdsPanelOpen = false;
  MoveTo({0, 0});  // the hold goes on once the flag is down, from the press's offset (zero)
  ExpectPoints({bag->position()}, {{0, 0, 0}});
  icestand::AdsPanelOpen::IsAdsPanelOpen = true;
  Release({0, 0});
  ExpectPoints({bag->position()}, {{0, 0, 0}});  // the refused release leaves it where it is
  // Only the one hold with the flag down drew, with the nozzle at (0, -0.5) inside the area, and
  // the refused release leaves that line in place.
  EXPECT_TRUE(Drawn().size() == 1u);
}

}  // namespace
