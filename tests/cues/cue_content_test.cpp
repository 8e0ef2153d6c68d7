/*
 * Loads the splash scene and checks that its AudioManager can answer the cue names in a fixed
 * table with real content. Each table row's kind decides whether the registry's sounds, its
 * particles or both are searched. The fixture reads AudioManager::instance after the load, because
 * the registry under test comes from that scene. The last test needs no scene and asks
 * engine::Assets for clips directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "game/cues/AudioManager.h"
#include "tests/support/GameTest.h"

using icestand::AudioManager;

namespace {

// Both is why the test below asks "not Particle" and "not Sound" instead of testing for equality:
// "playButton" goes through both blocks and needs a sound and an effect.
enum class Kind { Sound, Particle, Both };
struct Cue {
  const char* name;
  Kind kind;
};

// Every cue name the game fires, and what kind of entry answers it.
const Cue kCues[] = {
    {"afterDrag", Kind::Sound},       {"bg", Kind::Sound},               {"buttonPress", Kind::Sound},
    {"buttonpress2", Kind::Sound},    {"buttonpress3", Kind::Sound},     {"coneToping", Kind::Sound},
    {"faceTopping", Kind::Sound},     {"faceupdate", Kind::Particle},    {"Freezer", Kind::Sound},
    {"FruitHit", Kind::Particle},     {"gameWin", Kind::Particle},       {"HiT", Kind::Particle},
    {"Home", Kind::Particle},         {"iceDrop", Kind::Particle},       {"IceDrop2", Kind::Particle},
    {"jugHit", Kind::Sound},          {"lose", Kind::Sound},             {"machine", Kind::Sound},
    {"mouldscale", Kind::Sound},      {"nextSceen3", Kind::Particle},    {"NextScene", Kind::Particle},
    {"nextScene1", Kind::Particle},   {"nextScene2", Kind::Particle},    {"panelComplete", Kind::Sound},
    {"panelComplete2", Kind::Sound},  {"playButton", Kind::Both},        {"ribbonTopping", Kind::Sound},
    {"RibbonUpdate", Kind::Particle}, {"waterPouring", Kind::Sound},     {"win1", Kind::Particle},
    {"win2", Kind::Particle},         {"won", Kind::Sound},
};

class SplashRegistry : public GameTest {
 protected:
  // The asserts are fatal, so if the scene or its registry is absent gtest skips the test body and
  // `registry` is not dereferenced as null.
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
    ASSERT_TRUE(engine::World::Get().LoadSceneNow("splash"));
    registry = AudioManager::instance.get();
    ASSERT_NE(registry, nullptr);
  }
  AudioManager* registry = nullptr;
};

TEST_F(SplashRegistry, AnswersEveryCueWithARealClipOrEffect) {
  for (const Cue& cue : kCues) {
    SCOPED_TRACE(cue.name);
    if (cue.kind != Kind::Particle) {
      const icestand::Sound* found = nullptr;
      // Keeps the first entry of that name, the one Play picks when a name occurs twice.
      for (auto& s : registry->sounds)
        if (s.name == cue.name && !found) found = &s;
      ASSERT_NE(found, nullptr);
      ASSERT_NE(found->clip, nullptr);
      // A non-null clip is not enough, since a placeholder also arrives as a valid pointer.
      EXPECT_FALSE(found->clip->placeholder);
      EXPECT_GT(found->clip->seconds, 0);
    }
    if (cue.kind != Kind::Sound) {
      const icestand::MyParticles* found = nullptr;
      for (auto& p : registry->particles)
        if (p.name == cue.name && !found) found = &p;
      ASSERT_NE(found, nullptr);
      ASSERT_TRUE(found->Particles);
      ASSERT_NE(found->Particles->sprite, nullptr);
      EXPECT_FALSE(found->Particles->sprite->placeholder);
      // An effect may emit by burst alone or by rate alone, so only the sum has to be above zero.
      EXPECT_GT(found->Particles->burst + found->Particles->rate, 0);
      // Effects live under the registry, so they survive scene changes with it.
      EXPECT_EQ(found->Particles->gameObject()->Root(), registry->gameObject());
    }
  }
}

// The position matters: KillAllSounds spares the music, which the registry tests also keep at
// entry 0.
TEST_F(SplashRegistry, MusicIsTheFirstSoundAndLoops) {
  EXPECT_EQ(registry->sounds[0].name, "bg");
  EXPECT_TRUE(registry->sounds[0].loop);
  EXPECT_FALSE(registry->isSoundMute);
  ASSERT_FALSE(registry->fruite.empty());
  for (auto* clip : registry->fruite) {
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->placeholder);
  }
  EXPECT_TRUE(registry->fruitAudioSource);
  EXPECT_TRUE(log.errors().empty());
}

// The clips ship as OGG Vorbis; each length is read from its file (the recipe table's lengths).
TEST(BakedClips, LengthsComeFromTheOggFiles) {
  const struct {
    const char* key;
    float seconds;
  } kClips[] = {{"bg", 16}, {"buttonPress", 0.14f}, {"waterPouring", 3}, {"panelComplete2", 1.2f}};
  for (auto& c : kClips) {
    SCOPED_TRACE(c.key);
    const engine::AudioClip* clip = engine::Assets::Get().GetClip(c.key);
    EXPECT_FALSE(clip->placeholder);
    // The margin is 10 ms either way, so "buttonPress" passes from about 0.13 to 0.15 s.
    EXPECT_NEAR(clip->seconds, c.seconds, 0.01f);
    EXPECT_EQ(clip->file.substr(clip->file.size() - 4), ".ogg");
  }
}

}  // namespace
