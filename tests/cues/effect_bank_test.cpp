/*
 * Exercises OstrelParticle, a bank of effects and voice clips that share one audio player,
 * Controller. The fixture builds a bank from code, with a camera because placed effects turn a
 * screen point into a world position. It then steps once, so Controller is set before a test uses
 * it. Tests that move the pointer also Step before calling the bank, so that the new position has
 * been taken in.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/view/Camera.h"
#include "engine/services/Random.h"
#include "game/cues/OstrelParticle.h"
#include "support/Clips.h"
#include "tests/support/GameTest.h"

using icestand::OstrelParticle;

namespace {

const engine::AudioClip kClickA = MakeClip("click_0"), kClickB = MakeClip("click_1"), kPart = MakeClip("particle_0"),
                        kYay = MakeClip("celebration_0"), kOn = MakeClip("light_on"), kBoom = MakeClip("vo_boom");

class EffectBank : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The size gives the pointer points their meaning: the centre is (270, 480), so (405, 720)
    // lies three quarters along both axes and (135, 240) one quarter.
    engine::Screen::SetSize(540, 960);
    engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    bank = Build("Bank");
    Step();  // started: Controller taken
  }
  // The audio player goes on the same object as the bank, while each effect gets a child object of
  // its own, so placing one effect leaves the others where they are. `gud_1` is not filled in
  // here.
  OstrelParticle* Build(const std::string& name) {
    engine::SceneBuild build;
    engine::Object* o = engine::CreateObject(name);
    o->AddComponent<engine::AudioSource>();
    auto* b = o->AddComponent<OstrelParticle>();
    b->clickSound = {&kClickA, &kClickB};
    b->particleSounds = {&kPart};
    b->celebrationSounds = {&kYay};
    b->light_on = &kOn;
    b->vo_boom = &kBoom;
    for (auto* effect : {&b->Star_1, &b->Star_2, &b->superb_partticle, &b->hit, &b->End_Particle, &b->hit_boom})
      *effect = engine::CreateObject("fx", o)->AddComponent<engine::ParticleSystem>();
    return b;
  }
  void PointAt(engine::Vec2 screen) { engine::Input::FeedPointer(screen, false); }
  OstrelParticle* bank = nullptr;
};

TEST_F(EffectBank, HitBoomSBeforeAnyPointerTakeMovesToTheOriginAndPlaysNothing) {
  // Moved away from the origin first, or the check below could pass without any move.
  bank->hit_boom->gameObject()->SetPosition({2, 3, 0});
  bank->P_Hit_Boom_S();
  EXPECT_EQ(bank->hit_boom->gameObject()->position(), (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(bank->hit_boom->isPlaying());
}

// P_Hit_Place and P_Hit_Boom read the pointer and play; P_Hit_Boom_S only moves its effect to the
// point stored last. That is why the two positions must be exactly equal, while the comparison
// with the camera's result allows 1e-4.
TEST_F(EffectBank, PlacedHitsFollowThePointerAndHitBoomSReusesTheLastPoint) {
  PointAt({405, 720});
  Step();
  engine::Vec3 world = engine::Camera::main()->ScreenToWorldPoint({405, 720, 0});
  bank->P_Hit_Place();
  EXPECT_TRUE(bank->hit->isPlaying());
  EXPECT_NEAR(bank->hit->gameObject()->position().x, world.x, 1e-4);
  EXPECT_NEAR(bank->hit->gameObject()->position().y, world.y, 1e-4);
  bank->P_Hit_Boom_S();
  EXPECT_EQ(bank->hit_boom->gameObject()->position(), bank->hit->gameObject()->position());
  EXPECT_FALSE(bank->hit_boom->isPlaying());
  PointAt({135, 240});
  Step();
  bank->P_Hit_Boom();
  EXPECT_TRUE(bank->hit_boom->isPlaying());
  // 135 is left of the centre at 270, so x must be negative; reusing the earlier point at 405
  // would put it on the right.
  EXPECT_LT(bank->hit_boom->gameObject()->position().x, 0);
}

// The second voice replaces the first on the same player, so a single AudioSource remains.
// StopSound also sets the clip to null, and a later call must still be able to play.
TEST_F(EffectBank, OnePlayerCutsTheLastClipAndStopSoundClearsIt) {
  bank->b_light_on();
  bank->v_o_boom();
  EXPECT_EQ(bank->Controller->clip, &kBoom);
  EXPECT_TRUE(bank->Controller->isPlaying());
  EXPECT_EQ(bank->gameObject()->GetComponents<engine::AudioSource>().size(), 1u);
  bank->StopSound();
  EXPECT_FALSE(bank->Controller->isPlaying());
  EXPECT_EQ(bank->Controller->clip, nullptr);
  bank->StopSound();  // a silent bank stays silent
  bank->Celebration_s();
  EXPECT_EQ(bank->Controller->clip, &kYay);
  EXPECT_TRUE(bank->Controller->isPlaying());
}

TEST_F(EffectBank, ClickLogsTheClipItPlays) {
  engine::Random::Seed(11);
  std::set<std::string> heard;
  for (int i = 0; i < 12; ++i) {
    // Cleared each round, so the one info line belongs to this click.
    log.Clear();
    bank->Click_s();
    ASSERT_EQ(log.infos().size(), 1u);
    EXPECT_EQ(log.infos()[0], bank->Controller->clip->name);
    heard.insert(bank->Controller->clip->name);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"click_0", "click_1"}));
}

TEST_F(EffectBank, RandomEffectIsOneOfItsFive) {
  engine::Random::Seed(5);
  std::set<engine::ParticleSystem*> played;
  std::vector<engine::ParticleSystem*> five = {bank->Star_1, bank->Star_2, bank->superb_partticle, bank->hit,
                                               bank->End_Particle};
  for (int i = 0; i < 40; ++i) {
    // All five are stopped first, so the count below reflects this call alone.
    for (auto* p : five) p->Stop();
    bank->P_Random();
    int playing = 0;
    for (auto* p : five)
      if (p->isPlaying()) {
        ++playing;
        played.insert(p);
      }
    EXPECT_EQ(playing, 1);
  }
  // Over 40 even draws a given effect would be missed about once in 7,500 runs; the seed keeps the
  // outcome the same each time.
  EXPECT_EQ(played.size(), 5u);
  EXPECT_FALSE(bank->hit_boom->isPlaying());
}

// Instance is claimed while a bank is built, and only if none holds it. It does not pass to a bank
// that already exists: with the first destroyed it reads null although the second is alive, and
// the third then takes it.
TEST_F(EffectBank, FirstBankKeepsTheInstanceUntilItIsGone) {
  EXPECT_EQ(OstrelParticle::Instance.get(), bank);
  OstrelParticle* second = Build("Second");
  EXPECT_EQ(OstrelParticle::Instance.get(), bank);
  engine::Destroy(bank->gameObject());
  Step();
  EXPECT_EQ(OstrelParticle::Instance.get(), nullptr);
  OstrelParticle* third = Build("Third");
  EXPECT_EQ(OstrelParticle::Instance.get(), third);
  EXPECT_NE(second, third);
}

TEST_F(EffectBank, MissingEffectOrClipIsOneErrorLineNotACrash) {
  bank->gud_1 = nullptr;
  // With null as the list's single entry, any draw hits the missing clip.
  bank->clickSound = {nullptr};
  // Sent by name through SendMessage, where each failing operation must end as one logged error.
  engine::SendMessage(bank->gameObject(), "P_Gud_1");
  engine::SendMessage(bank->gameObject(), "Click_s");
  EXPECT_EQ(log.errors().size(), 2u);
}

}  // namespace
