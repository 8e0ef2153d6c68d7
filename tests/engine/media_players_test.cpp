/*
 * Checks the components that play something over time: animator, audio source and listener,
 * particles and scale pulse. The fixture collects trace events as JSON and owns the audio clips,
 * while a fake backend records the calls that would reach the sound device. Tests step the world
 * at 60 frames a second and compare positions, play state, trace events and backend calls. Sink
 * and backend are set globally, not per world, so the fixture clears both in its teardown.
 */
#include <memory>
#include <nlohmann/json.hpp>

#include "../support/EngineTest.h"
#include "engine/behaviours/ScalePulse.h"
#include "engine/core/Assets.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

class MediaTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The sink writes into this fixture, so it has to be removed before the fixture goes away.
    Trace::SetSink([this](const Json& e) { trace.push_back(e); });
  }
  void TearDown() override {
    Trace::SetSink(nullptr);
    AudioBackend::Set(nullptr);
    EngineTest::TearDown();
  }
  // Clips outlive the players, as baked assets do.
  AudioClip* Clip(const std::string& key, float seconds) {
    // Each clip has its own allocation, so pointers handed out earlier stay valid when the vector
    // grows.
    clips.push_back(std::make_unique<AudioClip>());
    clips.back()->key = clips.back()->name = key;
    clips.back()->seconds = seconds;
    return clips.back().get();
  }
  std::vector<Json> trace;
  std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(MediaTest, AnimatorAdvancesOnlyWhileEnabled) {
  Object* root = CreateObject("Machine");
  Object* part = CreateObject("Part", root);
  Object* product = CreateObject("Product", root);
  auto* picture = product->AddComponent<SpriteRenderer>();
  picture->SetAlpha(0);
  Object* lamp = CreateObject("Lamp", root);
  lamp->SetActive(false);
  auto* anim = root->AddComponent<Animator>();
  anim->length = 2;
  auto track = [](std::string path, AnimProperty p, std::vector<Vec2> keys) {
    AnimTrack t;
    t.path = std::move(path);
    t.property = p;
    t.keys = std::move(keys);
    return t;
  };
  // Each key is a time and a value. The path leads from the animator's object to a child, and an
  // empty path means that object itself.
  anim->tracks = {track("Part", AnimProperty::PosX, {{0, 0}, {2, 10}}),
                  track("Product", AnimProperty::Alpha, {{0, 0}, {2, 1}}),
                  track("Lamp", AnimProperty::Active, {{0, 0}, {0.9f, 0}, {1, 1}}),
                  track("", AnimProperty::Rotation, {{0, 0}, {2, 90}})};
  // Disabled before the first frame, so the 30 frames that follow must not move its clock.
  anim->SetEnabled(false);
  Step(30);
  EXPECT_FLOAT_EQ(part->localPosition.x, 0);
  anim->SetEnabled(true);
  Step(30);  // 0.5 s
  // 0.5 s of 2 s is a quarter of the way: 2.5 of 10 here and 0.25 for the alpha. The lamp's track
  // is still at 0.
  EXPECT_NEAR(part->localPosition.x, 2.5f, 1e-3);
  EXPECT_NEAR(picture->alpha(), 0.25f, 1e-3);
  EXPECT_FALSE(lamp->activeSelf());
  anim->SetEnabled(false);  // keeps its place
  Step(60);
  EXPECT_NEAR(part->localPosition.x, 2.5f, 1e-3);
  anim->SetEnabled(true);
  Step(60);  // 1.5 s
  // The clock went from 0.5 s to 1.5 s, three quarters of the way; the 60 frames spent disabled do
  // not count.
  EXPECT_NEAR(part->localPosition.x, 7.5f, 1e-3);
  EXPECT_NEAR(root->localRotation, 67.5f, 1e-3);
  EXPECT_TRUE(lamp->activeSelf());
  Step(60);  // clamps at the end
  EXPECT_NEAR(anim->normalizedTime(), 1, 1e-6);
  EXPECT_NEAR(picture->alpha(), 1, 1e-6);
  anim->loop = true;
  Step(30);
  // The clock was held at 2 s, so half a second more wraps to 0.5 s and gives 2.5 again. Had it
  // run on to 2.5 s, it would now wrap to 1 s and give 5.
  EXPECT_NEAR(part->localPosition.x, 2.5f, 1e-3);
}

TEST_F(MediaTest, AnimatorReportsAMissingChildOnce) {
  auto* anim = CreateObject("A")->AddComponent<Animator>();
  AnimTrack t;
  t.path = "nobody";
  t.keys = {{0, 1}};
  anim->tracks = {t};
  Step(3);
  // Three frames, one line: the missing path is not reported again each frame.
  EXPECT_EQ(log.errors().size(), 1u);
}

class FakeBackend : public AudioBackend {
 public:
  // Always hands out voice 7, so a 7 in stops shows that the source passes back the voice it was
  // given.
  int Play(const AudioClip&, float, bool) override { ++plays; return 7; }
  void Stop(int voice) override { stops.push_back(voice); }
  void SetVolume(int, float) override {}
  void SetMaster(float volume) override { masters.push_back(volume); }
  int plays = 0;
  std::vector<int> stops;
  std::vector<float> masters;
};

TEST_F(MediaTest, TheCamerasListenerSilencesEveryPlayerWhileDisabledAndEnablingRestoresThem) {
  FakeBackend backend;
  AudioBackend::Set(&backend);
  EXPECT_TRUE(AudioListener::audible());  // no listener yet: heard
  Object* camera = CreateObject("Main Camera");
  auto* listener = camera->AddComponent<AudioListener>();
  auto* source = CreateObject("Machine")->AddComponent<AudioSource>();
  source->clip = Clip("hum", 1);
  source->loop = true;
  source->Play();

  listener->SetEnabled(false);
  EXPECT_FALSE(AudioListener::audible());
  EXPECT_TRUE(source->isPlaying());  // unheard, not stopped
  listener->SetEnabled(true);
  camera->SetActive(false);  // a hidden camera hears nothing either
  EXPECT_FALSE(AudioListener::audible());
  FakeBackend later;  // a backend that comes in now starts silent
  AudioBackend::Set(&later);
  camera->SetActive(true);
  // 1 on being set, 0 for the disabled listener, 1 when enabled, 0 for the hidden camera. The
  // final return to 1 goes to the later backend only.
  EXPECT_EQ(backend.masters, (std::vector<float>{1, 0, 1, 0}));
  EXPECT_EQ(later.masters, (std::vector<float>{0, 1}));
  Destroy(camera);
  Step();
  // With the listener destroyed the rule from the start of the test applies again: no listener
  // means audible.
  EXPECT_TRUE(AudioListener::audible());
  // Both backends are locals, so the global pointer must be cleared before they go out of scope.
  AudioBackend::Set(nullptr);
}

TEST_F(MediaTest, AudioPlaysForTheClipsLengthInGameTime) {
  Object* o = CreateObject("Jug");
  auto* source = o->AddComponent<AudioSource>();
  source->clip = Clip("pour", 0.5f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Half a second is 30 frames, so the sound is still on after 29 and over after the next.
  Step(29);
  EXPECT_TRUE(source->isPlaying());
  Step(1);
  EXPECT_FALSE(source->isPlaying());
  source->Stop();  // already over: nothing to report
  // Only the play is traced; running out by itself leaves no stop event.
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0]["ev"], "sound");
  EXPECT_EQ(trace[0]["act"], "play");
  EXPECT_EQ(trace[0]["name"], "Jug");
  EXPECT_EQ(trace[0]["clip"], "pour");

  source->loop = true;
  source->label = "music";
  source->Play();
  // Two seconds, four times the clip's length, so only looping can keep it on.
  Step(120);
  EXPECT_TRUE(source->isPlaying());
  o->SetActive(false);  // hiding the player stops it
  EXPECT_FALSE(source->isPlaying());
  source->Play();       // and a hidden player does not start
  EXPECT_FALSE(source->isPlaying());
  // Two plays and the stop caused by hiding; the refused Play adds no event.
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[2]["act"], "stop");
  // A set label replaces the object's name in the trace.
  EXPECT_EQ(trace[2]["name"], "music");
}

TEST_F(MediaTest, AudioGoesToTheBackendWhenThereIsOne) {
  FakeBackend backend;
  AudioBackend::Set(&backend);
  auto* source = CreateObject("Machine")->AddComponent<AudioSource>();
  source->clip = Clip("hum", 1);
  source->Play();
  source->Play();  // restarts
  source->Stop();
  EXPECT_EQ(backend.plays, 2);
  // The second Play stops the first voice before starting its own, and Stop ends that one.
  EXPECT_EQ(backend.stops, (std::vector<int>{7, 7}));
}

TEST_F(MediaTest, AudioPlaysOnStartWhenAsked) {
  auto* source = CreateObject("Music")->AddComponent<AudioSource>();
  source->clip = Clip("bgm", 10);
  // Set after AddComponent and still honoured, because the flag is read when the first frame runs.
  source->playOnAwake = true;
  EXPECT_FALSE(source->isPlaying());
  Step();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(MediaTest, ParticlesPlayAndStopWithTraceEvents) {
  Random::Seed(3);
  Object* o = CreateObject("Sparks");
  o->localPosition = {1.5f, -2, 0};
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->burst = 5;
  ps->rate = 60;
  ps->startLifetime = 0.5f;
  ps->looping = true;
  ps->label = "HiT";
  ps->Play();
  // The burst comes out inside Play, before a frame has run.
  EXPECT_EQ(ps->particles().size(), 5u);
  Step(10);
  EXPECT_EQ(ps->particles().size(), 15u);  // one a frame at 60 a second
  ps->Stop();
  Step(1);
  EXPECT_EQ(ps->particles().size(), 15u);  // none new; the live ones fade out
  EXPECT_TRUE(ps->isAlive());
  // One second, past the half-second lifetime of the last particles.
  Step(60);
  EXPECT_FALSE(ps->isAlive());
  ps->Stop();  // not emitting: nothing to report
  ASSERT_EQ(trace.size(), 2u);
  // The time is 0 because no frame has run yet, and x and y are the object's position.
  EXPECT_EQ(trace[0], (Json{{"t", 0.0}, {"ev", "particle"}, {"act", "play"}, {"name", "HiT"}, {"x", 1.5f}, {"y", -2.0f}}));
  EXPECT_EQ(trace[1]["act"], "stop");

  // The same seed gives the same spray.
  auto first = [&] {
    // Seeding again right before Play makes the burst draw the same random numbers.
    Random::Seed(9);
    ps->Play();
    return ps->particles().back().vel;
  };
  Vec2 a = first(), b = first();
  EXPECT_EQ(a, b);
}

TEST_F(MediaTest, ABurstWithoutLoopingEndsByItself) {
  auto* ps = CreateObject("Puff")->AddComponent<ParticleSystem>();
  ps->duration = 0.2f;
  ps->rate = 30;
  ps->Play();
  // 0.25 s, just past the duration of 0.2 s.
  Step(15);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(MediaTest, ScalePulsePausesWhileDisabled) {
  Object* o = CreateObject("Hint");
  // Hidden while scale and period are set, so the pulse first wakes with these values and not with
  // its defaults.
  o->SetActive(false);
  auto* pulse = o->AddComponent<ScalePulse>();
  pulse->scale = 2;
  pulse->period = 1;
  o->SetActive(true);
  Step(30);  // half a period up
  EXPECT_NEAR(o->localScale.x, 2, 1e-3);
  pulse->SetEnabled(false);
  Step(15);
  EXPECT_NEAR(o->localScale.x, 2, 1e-3);
  pulse->SetEnabled(true);
  // The pulse resumes at its peak, so another half period brings it back to 1. Had the pause
  // counted, it would be elsewhere in its cycle.
  Step(30);
  EXPECT_NEAR(o->localScale.x, 1, 1e-3);
}

}  // namespace
