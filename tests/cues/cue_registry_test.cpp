/*
 * Drives an AudioManager through lookup, muting, start-up playback, stopping and effect placement,
 * mostly on a small registry assembled in code. Tests address its sounds by index, so the order in
 * Build is part of the contract: 0 is the music, 1 and 2 share a name, 3 is "playButton". Results
 * are read from the players' state and from the captured error log. The last test uses the splash
 * scene instead, to see what a second registry does.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"
#include "game/cues/AudioManager.h"
#include "support/Clips.h"
#include "tests/support/GameTest.h"

using icestand::AudioManager;

namespace {

// Registry entries hold the addresses of these clips, so they must outlive every test. The
// addresses also serve as identities when a test asks which clip was chosen.
const engine::AudioClip kMusic = MakeClip("music"), kClick = MakeClip("click"), kOther = MakeClip("other"),
                        kFruitA = MakeClip("fruitA"), kFruitB = MakeClip("fruitB");

// A registry built in code: music first, two entries named "buttonPress", and one effect "HiT".
class CueRegistry : public GameTest {
 protected:
  // Entries and the mute flag are filled in after AddComponent but while `build` is still in
  // scope. Tests then read the players straight after the return, without a Step, so set-up has to
  // see the finished lists. Adding an entry before the end of the list shifts the indexes the
  // tests use.
  AudioManager* Build(bool muted = false, bool musicOnAwake = false, bool musicOnly = false) {
    engine::SceneBuild build;
    engine::Object* o = engine::CreateObject("AudioManager");
    auto* registry = o->AddComponent<AudioManager>();
    // The trailing nullptr is the entry's player, which set-up fills in.
    registry->sounds.push_back({"bg", &kMusic, 0.5f, true, musicOnAwake, nullptr});
    if (!musicOnly) {
      registry->sounds.push_back({"buttonPress", &kClick, 1, false, false, nullptr});
      registry->sounds.push_back({"buttonPress", &kOther, 1, false, false, nullptr});
      registry->sounds.push_back({"playButton", &kOther, 1, false, false, nullptr});
    }
    registry->fruite = {&kFruitA, &kFruitB};
    registry->fruitAudioSource = engine::CreateObject("fruit", o)->AddComponent<engine::AudioSource>();
    engine::Object* fx = engine::CreateObject("HiT", o);
    registry->particles.push_back({"HiT", fx->AddComponent<engine::ParticleSystem>()});
    registry->particles.push_back({"playButton", engine::CreateObject("Burst", o)->AddComponent<engine::ParticleSystem>()});
    registry->isSoundMute = muted;
    return registry;
  }
  // Valid after Build has returned, when each entry has its player; the index is not checked.
  static bool Playing(AudioManager* r, int entry) { return r->sounds[entry].source->isPlaying(); }
};

// Entries 1 and 2 have the same name, so a player kept per name would be shared between them; the
// inequality near the end rules that out.
TEST_F(CueRegistry, SetUpGivesEachSoundItsOwnLabelledPlayer) {
  AudioManager* r = Build();
  EXPECT_EQ(AudioManager::instance.get(), r);
  EXPECT_TRUE(r->gameObject()->isPersistent());
  for (auto& s : r->sounds) {
    ASSERT_TRUE(s.source);
    EXPECT_EQ(s.source->gameObject(), r->gameObject());
    EXPECT_EQ(s.source->traceName(), s.name);
    EXPECT_EQ(s.source->clip, s.clip);
    EXPECT_EQ(s.source->loop, s.loop);
    EXPECT_FLOAT_EQ(s.source->volume, s.volum);
  }
  EXPECT_NE(r->sounds[1].source, r->sounds[2].source);
  EXPECT_EQ(r->particles[0].Particles->label, "HiT");
}

TEST_F(CueRegistry, LookupTakesTheFirstExactMatchAndLogsMissingNames) {
  AudioManager* r = Build();
  r->Play("buttonPress");
  EXPECT_TRUE(Playing(r, 1));
  EXPECT_FALSE(Playing(r, 2));
  r->Play("playButton");  // a sound and an effect share the name; Play looks in the sounds only
  EXPECT_TRUE(Playing(r, 3));
  EXPECT_FALSE(r->particles[1].Particles->isPlaying());

  // Four of these names differ from a real one in capitals only, and "buttonPress" exists but as a
  // sound. Each failed call adds one line, and the vector compares them in call order.
  r->Play("ButtonPress");
  r->Stop("bG");
  r->PlayParticles("hit");
  r->StopParticles("Hit");
  r->PlayParticlesOnPostion("HIT", {1, 1});
  r->PlayParticles("buttonPress");
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"Sound ButtonPress not found", "Sound bG not found",
                                                    "Particles hit not found", "Particles Hit not found",
                                                    "Particles HIT not found", "Particles buttonPress not found"}));
  EXPECT_FALSE(Playing(r, 0));
  EXPECT_FALSE(r->particles[0].Particles->isPlaying());
}

// The flag is tested when a sound is about to start. Stopping, the music switch and effects ignore
// it, and a muted Play still does its lookup.
TEST_F(CueRegistry, MuteSilencesPlayAndRPlayOnly) {
  AudioManager* r = Build();
  r->Play("buttonPress");
  r->isSoundMute = true;
  r->Stop("buttonPress");  // Stop still stops
  EXPECT_FALSE(Playing(r, 1));
  r->Play("buttonPress");
  EXPECT_FALSE(Playing(r, 1));
  r->Play("missing");  // still looked up and reported
  EXPECT_EQ(log.errors(), (std::vector<std::string>{"Sound missing not found"}));
  r->BgController(true);  // the music has its own switch
  EXPECT_TRUE(Playing(r, 0));
  r->PlayParticles("HiT");
  EXPECT_TRUE(r->particles[0].Particles->isPlaying());

  // While muted, RPlay still draws a clip and assigns it to the player, but does not start it. The
  // seed makes the draws repeatable; with two equally likely clips, 20 draws would miss one about
  // once in 524,288 runs.
  engine::Random::Seed(7);
  std::set<const engine::AudioClip*> drawn;
  for (int i = 0; i < 20; ++i) {
    r->RPlay();
    drawn.insert(r->fruitAudioSource->clip);
    EXPECT_FALSE(r->fruitAudioSource->isPlaying());
  }
  EXPECT_EQ(drawn, (std::set<const engine::AudioClip*>{&kFruitA, &kFruitB}));
  r->isSoundMute = false;
  r->RPlay();
  EXPECT_TRUE(r->fruitAudioSource->isPlaying());
}

TEST_F(CueRegistry, PlayOnAwakeStartsOnceAtSetUpEvenWhenMuted) {
  std::vector<std::string> starts;
  // Installed before Build, because the awake sound starts during set-up. The sink captures
  // `starts` by reference, so it is removed again before that vector goes out of scope.
  engine::Trace::SetSink([&](const nlohmann::json& e) {
    if (e["ev"] == "sound" && e["act"] == "play") starts.push_back(e["name"]);
  });
  AudioManager* r = Build(/*muted=*/true, /*musicOnAwake=*/true);
  EXPECT_TRUE(Playing(r, 0));
  EXPECT_FALSE(Playing(r, 1));
  // Two more frames give a repeated start the chance to show up as a second "bg".
  Step(2);
  engine::Trace::SetSink(nullptr);
  EXPECT_EQ(starts, (std::vector<std::string>{"bg"}));
}

// Entry 0 and the running effect survive the call; the music ends only with BgController(false).
TEST_F(CueRegistry, KillAllSoundsStopsAllButTheMusic) {
  AudioManager* r = Build();
  r->BgController(true);
  r->Play("buttonPress");
  r->Play("playButton");
  r->PlayParticles("HiT");
  r->KillAllSounds();
  EXPECT_TRUE(Playing(r, 0));
  EXPECT_FALSE(Playing(r, 1));
  EXPECT_FALSE(Playing(r, 3));
  EXPECT_TRUE(r->particles[0].Particles->isPlaying());
  r->BgController(false);
  EXPECT_FALSE(Playing(r, 0));
}

// The edge case of a list with nothing after the music: the call must neither stop entry 0 nor log
// an error.
TEST_F(CueRegistry, KillAllSoundsWithOnlyTheMusicStopsNothing) {
  AudioManager* r = Build(false, false, /*musicOnly=*/true);
  r->BgController(true);
  r->KillAllSounds();
  EXPECT_TRUE(Playing(r, 0));
  EXPECT_TRUE(log.errors().empty());
}

// The 2D point {1.5, -2} becomes the position {1.5, -2, 0}. Neither StopParticles nor a plain
// PlayParticles moves the effect back.
TEST_F(CueRegistry, EffectStaysWhereItWasLastPlaced) {
  AudioManager* r = Build();
  r->PlayParticlesOnPostion("HiT", {1.5f, -2});
  auto* hit = r->particles[0].Particles.get();
  EXPECT_TRUE(hit->isPlaying());
  EXPECT_EQ(hit->gameObject()->position(), (engine::Vec3{1.5f, -2, 0}));
  r->StopParticles("HiT");
  EXPECT_FALSE(hit->isPlaying());
  r->PlayParticles("HiT");
  EXPECT_TRUE(hit->isPlaying());
  EXPECT_EQ(hit->gameObject()->position(), (engine::Vec3{1.5f, -2, 0}));
}

// The real registry of the splash scene, loaded twice: the later copy removes itself.
TEST_F(CueRegistry, SecondRegistryInALaterSceneRemovesItselfAndTheFirstCarriesOn) {
  ASSERT_TRUE(engine::InstallSceneFiles(engine::DefaultSceneDir()));
  ASSERT_TRUE(engine::World::Get().LoadSceneNow("splash"));
  AudioManager* first = AudioManager::instance.get();
  ASSERT_NE(first, nullptr);
  // Playing music and a set mute flag mark the first registry. A fresh splash registry starts
  // unmuted, so a replacement would show.
  first->BgController(true);
  first->isSoundMute = true;
  ASSERT_TRUE(engine::World::Get().LoadSceneNow("splash"));
  // Gives the later copy time to be removed before registries are counted.
  Step(2);
  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_TRUE(first->isSoundMute);
  EXPECT_TRUE(Playing(first, 0));
  int registries = 0;
  engine::World::Get().ForEachObject([&](engine::Object& o) {
    if (o.GetComponent<AudioManager>()) ++registries;
  });
  EXPECT_EQ(registries, 1);
  // One player per sound means the second load added no extra players to the surviving object.
  EXPECT_EQ(first->sounds[0].source->gameObject()->GetComponents<engine::AudioSource>().size(), first->sounds.size());
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
