#include <gtest/gtest.h>

#include <cstdio>

#include "app/ShellRun.h"
#include "engine/core/SceneFile.h"
#include "engine/services/App.h"
#include "game/app/A_mainMenu.h"
#include "game/app/SettingsGate.h"
#include "engine/ui/Text.h"
#include "game/app/settingManager.h"
#include "tests/support/GameTest.h"

namespace {
const std::string kPanel = "@Canvas/SettingsPanel/Card/";
std::string Tap(const std::string& control) { return "tap " + kPanel + control + "\nframes 2\n"; }
bool Shown(const shell::Run& run, const std::string& face, size_t n) {
  return run.Dump(kPanel + face, n)["active"].get<bool>();
}
}  // namespace

TEST(SettingsPanel, SwitchesDriveMuteAndMusicAndTheMusicIgnoresMute) {
  shell::Run run(std::string(shell::kMenuReady) +
                 "tap @A_mainMenu.buttons[1]\nframes 2\n"  // open: the music plays, no refresh click
                 "dump @A_mainMenu.buttons[0]\n" +
                 Tap("MusicOn") +   // Music(true): music stops, click
                 Tap("SoundOn") +   // SoundStatus(true): muted, no click
                 Tap("MusicOff") +  // Music(false): music again from the start, silent click
                 "dump " + kPanel + "MusicOn\ndump " + kPanel + "SoundOff\n" +
                 Tap("SoundOff") +  // SoundStatus(false): click
                 Tap("Close") +     // CrossSetting: click, controls behind respond again
                 "dump @A_mainMenu.buttons[0]\ndump @A_mainMenu.panels[0]\n");
  EXPECT_EQ(run.CuesAfter(shell::kAfterIntro), (std::vector<std::string>{
                                     "particle play playButton", "sound play buttonPress",  // Setting()
                                     "sound stop bg", "sound play buttonPress",            // Music(true)
                                     "sound play bg",                                      // Music(false), muted
                                     "sound play buttonPress",                             // SoundStatus(false)
                                     "sound play buttonPress",                             // CrossSetting
                                 }));
  EXPECT_FALSE(run.Dump("@A_mainMenu.buttons[0]", 0)["collider"].get<bool>());
  EXPECT_TRUE(Shown(run, "MusicOn", 0));
  EXPECT_TRUE(Shown(run, "SoundOff", 0));
  EXPECT_TRUE(run.Dump("@A_mainMenu.buttons[0]", 1)["collider"].get<bool>());
  EXPECT_FALSE(run.Dump("@A_mainMenu.panels[0]")["active"].get<bool>());
}

TEST(SettingsPanel, OpensWithFacesMatchingTheRegistryAndClicksOnlyWhenMusicIsOff) {
  shell::Run run(std::string(shell::kMenuReady) +
                 "tap @A_mainMenu.buttons[1]\nframes 2\n" + Tap("MusicOn") + Tap("SoundOn") + Tap("Close") +
                 "tap @A_mainMenu.buttons[1]\nframes 2\n"  // muted, music off: the refresh click is silent
                 "dump " + kPanel + "MusicOff\ndump " + kPanel + "SoundOff\ndump " + kPanel + "VibOn\n" +
                 Tap("SoundOff") + Tap("Close") +
                 "wait 1\n"
                 "tap @A_mainMenu.buttons[1]\nframes 2\n"  // sound on, music off: the refresh clicks
                 "dump " + kPanel + "SoundOn\n");
  EXPECT_TRUE(Shown(run, "MusicOff", 0));
  EXPECT_TRUE(Shown(run, "SoundOff", 0));
  EXPECT_FALSE(Shown(run, "VibOn", 0));  // the scene's own visibility, never touched
  EXPECT_TRUE(Shown(run, "SoundOn", 0));
  auto cues = run.CuesAfter(run.Events("dump", "target", kPanel + "SoundOn")[0]["t"].get<double>() - 0.1);
  // Showing the panel refreshes it at once (its click), then Setting() goes on with its own cues.
  EXPECT_EQ(cues, (std::vector<std::string>{"sound play buttonPress", "particle play playButton",
                                            "sound play buttonPress"}));
}

TEST(SettingsPanel, LinksOpenTheirPagesAfterTheClick) {
  shell::Run run(std::string(shell::kMenuReady) + "tap @A_mainMenu.buttons[1]\nframes 2\n" + Tap("Privacy") +
                     Tap("MoreGames") + Tap("RateUs"),
                 shell::kLinkSettings);
  EXPECT_EQ(run.Urls(), shell::kLinkUrls);
  EXPECT_EQ(run.Events("sound", "name", "buttonPress").size(), 4u);  // Setting() and one per link
}

// The main menu loaded from its scene files, for the operations its scene does not wire.
class MenuScene : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
    ASSERT_TRUE(engine::World::Get().LoadSceneNow("splash"));
    ASSERT_TRUE(engine::World::Get().LoadSceneNow("mainMenu"));
    Step(2);
    menu = icestand::A_mainMenu::instance.get();
    ASSERT_NE(menu, nullptr);
    panel = menu->panels[0]->GetComponent<icestand::settingManager>();
    ASSERT_NE(panel, nullptr);
  }
  bool AnyColliderOn() const {
    for (auto& c : menu->deactiveButton)
      if (c->enabled()) return true;
    return false;
  }
  bool AllCollidersOn() const {
    for (auto& c : menu->deactiveButton)
      if (!c->enabled()) return false;
    return true;
  }
  icestand::A_mainMenu* menu = nullptr;
  icestand::settingManager* panel = nullptr;
};

TEST_F(MenuScene, SettingOffHidesThePanelButLeavesTheControlsOffUntilSwitchedOn) {
  menu->Setting();
  EXPECT_TRUE(icestand::SettingsOpen());
  menu->SettingOff();
  EXPECT_FALSE(icestand::SettingsOpen());
  EXPECT_FALSE(AnyColliderOn());
  menu->ButtonStatusTrue(true);
  EXPECT_TRUE(AllCollidersOn());
  menu->ButtonStatusTrue(false);  // the same as ButtonStatusFalse(false)
  EXPECT_FALSE(AnyColliderOn());
  menu->ButtonStatusFalse(true);
  EXPECT_TRUE(AllCollidersOn());
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(MenuScene, SettingPannel0TogglesThePanelAndLeavesTheControlsOff) {
  panel->SettingPannel0();
  EXPECT_TRUE(menu->panels[0]->activeSelf());
  EXPECT_TRUE(icestand::SettingsOpen());
  panel->SettingPannel0();
  EXPECT_FALSE(menu->panels[0]->activeSelf());
  EXPECT_FALSE(icestand::SettingsOpen());
  EXPECT_FALSE(AnyColliderOn());
  panel->SettingPannel0();
  panel->CrossSetting();
  EXPECT_FALSE(icestand::SettingsOpen());
  EXPECT_TRUE(AllCollidersOn());
}

TEST_F(MenuScene, GateFollowsTheControllerOnTheShownPanel) {
  EXPECT_FALSE(icestand::SettingsOpen());  // hidden at load
  menu->Setting();
  EXPECT_TRUE(icestand::SettingsOpen());
  panel->SetEnabled(false);  // shown, but no enabled settingManager
  EXPECT_FALSE(icestand::SettingsOpen());
  panel->SetEnabled(true);
  menu->Cross();
  EXPECT_FALSE(icestand::SettingsOpen());
}

// Every scene with a settings panel shows the one panel: the same parts in the same places with
// the same words. Each scene only says which of its world controls go off behind it.
class SettingsPanels : public GameTest {};

TEST_F(SettingsPanels, AreOneLayoutAndOneSpellingInEveryScene) {
  std::vector<std::string> layouts;
  for (const char* scene : {"mainMenu", "mouldSelection", "toppingScene"}) {
    SCOPED_TRACE(scene);
    engine::World::Get().Reset();
    ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
    ASSERT_TRUE(engine::World::Get().LoadSceneNow(scene));
    auto* panel = engine::World::Get().FindObjectOfType<icestand::settingManager>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->settingPannel.get(), panel->gameObject());
    std::string layout;
    auto describe = [&](auto&& self, const engine::Object& o, const std::string& path) -> void {
      char at[64];
      std::snprintf(at, sizeof at, " (%g, %g)", o.localPosition.x, o.localPosition.y);
      layout += path + at;
      if (auto* text = o.GetComponent<engine::Text>()) layout += " \"" + text->text + "\"";
      layout += "\n";
      for (auto& child : o.children()) self(self, *child, path + "/" + child->name);
    };
    describe(describe, *panel->gameObject(), panel->gameObject()->name);
    layouts.push_back(layout);
    EXPECT_NE(layout.find("\"More games\""), std::string::npos) << layout;
    EXPECT_NE(layout.find("\"Rate us\""), std::string::npos) << layout;
  }
  EXPECT_EQ(layouts[1], layouts[0]);
  EXPECT_EQ(layouts[2], layouts[0]);
}

// The hidden control over the title: five taps within three seconds ask for the session's input
// to be written out; slower taps, or four, do not.
TEST(SettingsPanel, FiveQuickTapsOnTheTitleSaveTheSessionsInput) {
  struct Case {
    int taps;
    int framesBetween;
    int saves;
  };
  for (Case c : {Case{5, 10, 1}, Case{4, 10, 0}, Case{5, 50, 0}, Case{10, 10, 2}}) {
    std::string script = std::string(shell::kMenuReady) + "tap @A_mainMenu.buttons[1]\nframes 2\n";
    for (int i = 0; i < c.taps; ++i) script += "tap " + kPanel + "SaveSession\nframes " + std::to_string(c.framesBetween) + "\n";
    int saves = 0;
    engine::App::SetSessionSaver([&] { ++saves; });
    shell::Run run(script);
    engine::App::SetSessionSaver(nullptr);
    EXPECT_EQ(saves, c.saves) << c.taps << " taps " << c.framesBetween << " frames apart";
    EXPECT_TRUE(run.Errors().empty());
  }
}
