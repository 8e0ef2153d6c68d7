// The freezer's two dials sharing six taps, the freezing time they set, and the door handle.
#include "stations/GameplayFixture.h"

using icestand::B_GamePlay;

class GameplayFreezer : public GameplayWorld {};

// With k time taps: t = k + 1, the time dial at -30k, the temperature dial locks after 7 - t taps,
// freezing takes 5t s and every ice layer fades in over t s.
TEST_F(GameplayFreezer, DialBudgetTable) {
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("time taps " + std::to_string(k));
    TearDown();
    SetUp();
    Step();
    for (int i : {9, 12, 63}) G(i)->SetActive(false);
    for (int tap = 0; tap < k; ++tap) {
      EXPECT_TRUE(ColliderOn(G(7)));
      Call("TimeSetting");
      Step();
    }
    const int t = k + 1;
    EXPECT_EQ(game->timeSetCounter, t);
    EXPECT_TRUE(ColliderOn(G(8)));
    EXPECT_EQ(G(63)->activeSelf(), t >= 6) << "the time dial locks at 6";
    int tempTaps = 0;
    while (ColliderOn(G(8)) && tempTaps < 10) {
      Call("TempSetting");
      ++tempTaps;
      EXPECT_FALSE(ColliderOn(G(7))) << "a temperature tap locks the time dial";
      Step();
    }
    EXPECT_EQ(tempTaps, 7 - t);
    EXPECT_EQ(k + tempTaps, 6);
    EXPECT_TRUE(G(9)->activeSelf());
    EXPECT_FALSE(G(63)->activeSelf());
    EXPECT_FALSE(G(8)->GetComponent<engine::ScalePulse>()->enabled());
    Seconds(0.6f);
    EXPECT_NEAR(G(7)->rotation(), -30.0f * k, 1e-3);
    EXPECT_NEAR(G(8)->rotation(), -30.0f * tempTaps, 1e-3);

    Call("OnfreezerButton");
    EXPECT_NEAR(G(15)->localRotation, -30.0f * k, 1e-3);
    EXPECT_TRUE(game->slider->gameObject()->parent()->parent()->activeSelf());
    Seconds(5.0f * t - 0.1f);
    EXPECT_FALSE(G(12)->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(G(12)->activeSelf());
    EXPECT_TRUE(ColliderOn(G(12)));
    EXPECT_FLOAT_EQ(game->slider->fillAmount, 1);
    EXPECT_NEAR(G(15)->localRotation, 0, 1e-3);
    auto& ice = game->mouldData[B_GamePlay::selectedMouldes].iceSpriteRender;
    EXPECT_EQ(ice[2]->sprite, game->mouldData[B_GamePlay::selectedMouldes].iceLayers[2]);
    Seconds(t - 0.2f);
    EXPECT_LT(ice[0]->alpha(), 1);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(ice[0]->alpha(), 1);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  }
}

// A quick double tap on the door would otherwise leave a second handle on the mould that the
// router does not remove, and the mould would spring back out of the freezer on release.
TEST_F(GameplayFreezer, DoubleDoorTapGivesTheMouldOneHandle) {
  Step();
  B_GamePlay::selectedMouldes = 1;
  Call("OnFreezerDoor");
  Step();
  Call("OnFreezerDoor");
  Step();
  EXPECT_EQ(Mould()->GetComponents<icestand::Drag>().size(), 1u);
  EXPECT_TRUE(ColliderOn(Mould()));
}

TEST_F(GameplayFreezer, TakingTheMouldOutBringsTheNextControl) {
  Step();
  B_GamePlay::selectedMouldes = 0;
  Mark();
  Call("ItemOutFromFreezer");
  Seconds(0.1f);
  ExpectAt(Mould()->localPosition, 0, -0.13f);
  Seconds(1.05f);
  Seconds(1.0f);
  ExpectAt(G(14)->position(), 1.84f, -2.32f);
  EXPECT_EQ(CuesSinceMark(), (std::vector<std::string>{"+gameWin", "+afterDrag", "+HiT", "+gameWin", "+panelComplete2"}));

  Call("OffFreezerScene");
  Step();
  EXPECT_EQ(Mould()->tag, "iceMould");
  EXPECT_EQ(game->waterCounetr, 0);
  EXPECT_EQ(Mould()->parent()->parent(), Panel(3));
  ExpectAt(Mould()->parent()->localPosition, -1.38f, 3.29f);
  EXPECT_TRUE(Panel(3)->activeSelf());
  EXPECT_FALSE(Panel(2)->activeSelf());
}
