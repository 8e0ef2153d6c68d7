// Pouring, unmoulding, machines and cone stations driven as their routers and controls drive them.
#include <algorithm>

#include "engine/core/Tween.h"
#include "game/interaction/Collisions.h"
#include "game/interaction/MyButton.h"
#include "stations/GameplayFixture.h"

using icestand::B_GamePlay;

// Calls the controller's operations by name and moves time with Step and Seconds, so no touch or
// physics contact is needed. The helpers first bring the world to the state in which a station
// expects such a call.
class GameplayStations : public GameplayWorld {
 protected:
  // What the trigger router does when the jug touches the mould.
  void JugTouchesMould() {
    // The jug loses its collider and its Drag before the task starts, so it can be neither carried
    // nor brought into contact again during the pour. The controller has to give the Drag back
    // afterwards.
    G(0)->GetComponent<engine::Collider2D>()->SetEnabled(false);
    engine::Destroy(G(0)->GetComponent<icestand::Drag>());
    Call("PouringTask");
  }
  // Arrives at the unmoulding panel with the frozen mould.
  void ToUnmoulding() {
    Step();
    // Mould choice and freezing are skipped, so the selection they would have left is set by hand
    // before the station opens.
    B_GamePlay::selectedMouldes = 1;
    Call("OffFreezerScene");
    Step();
  }
  int Count(const std::string& cue) {
    // The list is held in a local so that begin and end belong to the same one. In cue names a
    // plus marks a start and a minus a stop.
    auto all = Cues();
    return static_cast<int>(std::count(all.begin(), all.end(), cue));
  }
};

TEST_F(GameplayStations, FourContactsPourFourLayersThenTheJugLeaves) {
  // The router is added here so that its removal after the last layer can be observed.
  Mould()->AddComponent<icestand::Collisions>();
  ToPouring(1);
  ASSERT_EQ(B_GamePlay::selectedMouldes, 1);
  ExpectAt(G(0)->position(), 2.03f, 0);
  EXPECT_FLOAT_EQ(Alpha(G(45)), 1);
  auto& layers = game->mouldData[1].waterLayers;
  for (int layer = 0; layer < 4; ++layer) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    Step();
    JugTouchesMould();
    // The marker for layer k is the mould's child k. The jug pours from 0.8 to its right and 1.9
    // above it, so a marker at (-1, 0) puts the jug at (-0.2, 1.9).
    engine::Vec3 marker = Mould()->GetChild(layer)->position();
    // One round lasts four seconds: one to reach the marker, two to pour and one to return. The
    // waits in this loop stop at the end of each part.
    Seconds(1.0f);
    ExpectAt(G(0)->position(), marker.x + 0.8f, marker.y + 1.9f);
    EXPECT_EQ(G(0)->GetComponent<engine::SpriteRenderer>()->sprite, G(66)->GetComponent<engine::SpriteRenderer>()->sprite);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(layers[layer]->alpha(), 1);
    if (layer < 3) { EXPECT_FLOAT_EQ(layers[layer + 1]->alpha(), 0); }
    Seconds(1.0f);
    ExpectAt(G(0)->localPosition, 2.03f, -2.24f);
    // The counter reads 1, 2, 3 and then 3 again, because the last layer finishes the station
    // instead of moving on to another.
    EXPECT_EQ(game->waterCounetr, std::min(layer + 1, 3));
    EXPECT_EQ(G(0)->GetComponent<icestand::Drag>() != nullptr, layer < 3);
  }
  EXPECT_FALSE(G(45)->activeSelf());
  EXPECT_FALSE(ColliderOn(Mould()));
  // The destroyed components are looked up only after another frame, once their removal has gone
  // through.
  Step();
  EXPECT_EQ(Mould()->GetComponent<icestand::Collisions>(), nullptr);
  EXPECT_EQ(Mould()->GetComponent<engine::Rigidbody2D>(), nullptr);
  Seconds(1.0f);
  ExpectAt(G(0)->position(), 10, -1.91f);
  Seconds(1.0f);
  ExpectAt(G(1)->position(), 1.84f, -2.32f);
  EXPECT_EQ(Count("+gameWin"), 1);
  EXPECT_EQ(Count("-gameWin"), 1);
  EXPECT_EQ(Count("+waterPouring"), 4);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// Two knocks one frame apart send two pieces at once; each landing runs its own step and the
// count decides which one finishes the station, exactly once.
TEST_F(GameplayStations, TwoQuickKnocksAndAKnockWhileTheGateIsUp) {
  ToUnmoulding();
  // The slot is switched on by hand so that its hiding can mark the moment the station finishes.
  G(55)->SetActive(true);
  Call("TrayHitScene");
  Step();
  Call("TrayHitScene");
  Step();
  // The bowl's own child plus two pieces make three: a piece joins the bowl at the knock, while
  // waterCounetr rises only when it lands.
  EXPECT_EQ(Bowl()->childCount(), 3);
  OpenSettings(true);
  Call("TrayHitScene");
  Step();
  EXPECT_EQ(Bowl()->childCount(), 3) << "a knock while the gate is up loses no piece";
  OpenSettings(false);
  Seconds(1.0f);
  EXPECT_EQ(game->waterCounetr, 2);
  Call("TrayHitScene");
  Step();
  Call("TrayHitScene");
  // All four pieces have left the mould by now and only the four pour marks remain, although two
  // pieces are still on their way.
  EXPECT_EQ(Mould()->childCount(), 4);
  // A landing comes about one second after its knock, so 0.9 seconds is just before the last two
  // and the further 0.2 is just after.
  Seconds(0.9f);
  EXPECT_TRUE(G(55)->activeSelf()) << "not finished before the fourth landing";
  Seconds(0.2f);
  EXPECT_EQ(game->waterCounetr, 4);
  EXPECT_FALSE(G(55)->activeSelf());
  EXPECT_FALSE(ColliderOn(G(53)));
  EXPECT_EQ(Count("+win1"), 1);
  // Index 0 is the bowl's own child, so the pieces start at 1.
  for (int c = 1; c < Bowl()->childCount(); ++c) {
    engine::Vec3 p = Bowl()->GetChild(c)->localPosition;
    EXPECT_TRUE(p.x >= -1.5f && p.x <= 1.4f && p.y >= 0 && p.y <= 0.3f) << p.x << ", " << p.y;
  }
  Seconds(2.0f);
  ExpectAt(G(17)->position(), 1.84f, -2.32f);
  ExpectAt(Bowl()->position(), 0.09f, -0.52f);
  ExpectAt(Mould()->parent()->localPosition, -7.38f, 3.29f);
  // Knocks after the last piece only replay the cues.
  Call("TrayHitScene");
  Seconds(1.2f);
  EXPECT_EQ(game->waterCounetr, 4);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// Per machine: the landing spot in the receiver, what the machine shows when the ice is in,
// and where MachineOf leads; a fifth tap during the bowl's exit feeds nothing.
TEST_F(GameplayStations, MachinesFeedFourPiecesAndLeadOn) {
  // One row per machine: the box in which pieces must land, the slot that shows the output and its
  // resting place, the slot that appears when the machine is ready, and the panel that MachineOf
  // opens.
  struct Case {
    int machine;
    float xMin, xMax, yMin, yMax;
    int output, ready;
    float outX, outY;
    int nextPanel;
  };
  const Case cases[] = {
      {0, -2.25f, -2.24f, -2.987f, -2.977f, 56, 49, 0.66f, 0.25f, 6},
      {1, -2.78f, -2.77f, -3.29f, -3.28f, 57, 51, 0.41f, -0.72f, 7},
      {2, -3.203f, -3.202f, -2.78f, -2.77f, 58, 50, 0, -0.1f, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("machine " + std::to_string(c.machine));
    // The fixture is rebuilt for each machine because a run moves the pieces, empties the bowl and
    // changes the static selection.
    TearDown();
    SetUp();
    ToUnmoulding();
    // Index 4 is used four times on purpose: each piece that leaves moves the next one down into
    // its place.
    for (int i = 0; i < 4; ++i) Mould()->GetChild(4)->SetParent(Bowl(), true);
    // Switched off first, so that finding it active later proves the machine turned it on.
    G(c.ready)->SetActive(false);
    Call("OffTrayHitScene");
    Call("MachineSelection", c.machine);
    EXPECT_EQ(B_GamePlay::selectedMachine, c.machine);
    EXPECT_TRUE(Panel(5)->GetChild(c.machine)->activeSelf());
    Seconds(1.1f);
    ExpectAt(Bowl()->localPosition, -1.85f, 2.33f);
    EXPECT_EQ(Bowl()->parent(), Panel(5));
    auto* tap = Bowl()->GetComponent<icestand::MyButton>();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->targetObject.get(), game->gameObject());
    EXPECT_EQ(tap->methodName, "IceParentChanger");
    EXPECT_EQ(tap->parameterInt, -1);
    EXPECT_TRUE(ColliderOn(Bowl()));

    for (int i = 0; i < 4; ++i) {
      Call("IceParentChanger");
      Step();
    }
    Call("IceParentChanger");  // the bowl is leaving and empty
    EXPECT_EQ(game->IceCountr, 4);
    Seconds(1.0f);
    // The count is asserted before the children are indexed. It also shows that the fifth tap
    // added nothing.
    ASSERT_EQ(Receiver()->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
      engine::Vec3 p = Receiver()->GetChild(i)->localPosition;
      EXPECT_TRUE(p.x >= c.xMin - 1e-4f && p.x <= c.xMax + 1e-4f && p.y >= c.yMin - 1e-4f && p.y <= c.yMax + 1e-4f)
          << p.x << ", " << p.y;
    }
    ExpectAt(Bowl()->position(), -20, 0);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Alpha(Receiver()->GetChild(3)), 0);
    ExpectAt(G(c.output)->localPosition, c.outX, c.outY);
    EXPECT_TRUE(G(c.ready)->activeSelf());
    EXPECT_TRUE(G(25)->activeSelf());
    EXPECT_FALSE(ColliderOn(G(26)));
    if (c.machine == 0) { EXPECT_TRUE(ColliderOn(G(28))); }
    if (c.machine == 1) ExpectAt(G(59)->localPosition, 0.57f, 5.43f);

    Call("MachineOf");
    EXPECT_TRUE(Panel(c.nextPanel)->activeSelf());
    EXPECT_FALSE(Panel(5)->activeSelf());
    // The animator runs only on the way to the spoon station at panel 6. Machine 1 goes straight
    // to cone choice at panel 7 and leaves it off.
    EXPECT_EQ(game->anims[0]->enabled(), c.nextPanel == 6);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  }
}

TEST_F(GameplayStations, MachineTwoRunsSevenSecondsThenItsNextControlComes) {
  // A looping effect does not end by itself, so the "-Effect3" cue below has to come from the
  // controller stopping it.
  game->particles[3]->looping = true;
  Step();
  Mark();
  Call("Machine3Start");
  // The checks at 6.9 and 7.0 seconds bracket the end of the run: the fade is still short of full
  // at the first and complete at the second.
  Seconds(6.9f);
  EXPECT_LT(Alpha(G(24)), 1);
  EXPECT_TRUE(G(50)->activeSelf());
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(Alpha(G(24)), 1);
  EXPECT_FALSE(G(50)->activeSelf());
  EXPECT_FALSE(G(25)->activeSelf());
  Seconds(1.0f);
  ExpectAt(G(27)->position(), 1.84f, -2.32f);
  auto cues = CuesSinceMark();
  // The cues are compared in two parts, the pair from the start and then everything after it. The
  // second comparison also fails on any additional cue.
  EXPECT_EQ(std::vector<std::string>(cues.begin(), cues.begin() + 2), (std::vector<std::string>{"+Freezer", "+Effect3"}));
  EXPECT_EQ(std::vector<std::string>(cues.begin() + 2, cues.end()),
            (std::vector<std::string>{"+nextSceen3", "+panelComplete2", "-Freezer", "-Effect3"}));
}

// Five scoop-and-drop trips: counters, portions, then the spoon is parked and sent away.
TEST_F(GameplayStations, FiveSpoonTripsFillTheCone) {
  Step();
  // Enabled by hand, as MachineOf would do, so that the first BowlEmpty has something to switch
  // off.
  game->anims[0]->SetEnabled(true);
  for (int trip = 1; trip <= 5; ++trip) {
    Call("BowlEmpty");
    EXPECT_FALSE(game->anims[0]->enabled());
    EXPECT_TRUE(G(34)->activeSelf());
    EXPECT_FALSE(game->iceInBowl[5 - trip]->activeSelf());
    Step();
    Call("ConeFill");
    EXPECT_TRUE(game->IceAtCone[trip - 1]->activeSelf());
    // The bowl index b counts down as y and con count up. Trip 1 leaves 3, 1 and 1, and trip 5
    // leaves -1, 5 and 5, so b is no longer a valid index after the last trip.
    EXPECT_EQ(game->b, 4 - trip);
    EXPECT_EQ(game->y, trip);
    EXPECT_EQ(game->con, trip);
    Step();
  }
  ExpectAt(G(35)->position(), 0.04f, -0.9f);
  EXPECT_FALSE(ColliderOn(G(35)));
  EXPECT_EQ(G(35)->GetComponent<icestand::Drag>(), nullptr);
  Seconds(1.5f);
  ExpectAt(G(35)->position(), 10, 0);
  ExpectAt(G(39)->position(), 10, 0);
  // This brings the time since the last drop to 2.9 seconds, just short of the three-second wait.
  // The next 1.1 seconds cover the rest of it and the one-second slide.
  Seconds(1.4f);
  EXPECT_NEAR(G(23)->position().x, 0, 1e-3) << "the next control waits 3 s";
  Seconds(1.1f);
  ExpectAt(G(23)->position(), 1.84f, -2.32f);
  ExpectAt(G(40)->localPosition, 0, -1.15f);
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(GameplayStations, ConeChoiceThenReshapingUnmasksTheChosenCone) {
  Step();
  Call("ConeSelection", 2);
  EXPECT_EQ(B_GamePlay::selectedCone, 2);
  EXPECT_TRUE(game->coneShapes[2].coneRenderer->gameObject()->activeSelf());
  EXPECT_FALSE(game->coneShapes[1].coneRenderer->gameObject()->activeSelf());
  EXPECT_TRUE(Panel(8)->activeSelf());
  // Slot 65 is fully visible at 0.1 seconds, still so at 2.9 and clear at 3.1, so it shows for
  // about three seconds and then goes by itself.
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(Alpha(G(65)), 1);
  Seconds(2.8f);
  EXPECT_FLOAT_EQ(Alpha(G(65)), 1);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(Alpha(G(65)), 0);
  Call("ReshapeComplete");
  // ReshapeComplete works on selectedCone, so cone 2 loses its mask while cone 1 keeps it.
  EXPECT_EQ(game->coneShapes[2].coneRenderer->maskInteraction, engine::MaskInteraction::None);
  EXPECT_EQ(game->coneShapes[1].coneRenderer->maskInteraction, engine::MaskInteraction::VisibleInsideMask);
  EXPECT_FALSE(G(32)->activeSelf());
  Seconds(1.0f);
  ExpectAt(G(18)->position(), 1.84f, -2.32f);
}
