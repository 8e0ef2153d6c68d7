/*
 * Checks what happens over game time: delayed calls, coroutine sequences, tweens and easing
 * curves. A Clock component records the time and frame number at each tick, and the tests advance
 * the world by whole frames or by seconds and compare. A frame lasts 1/60 s, which is where the
 * expected frame counts and positions come from. Tween tests read the target's transform directly
 * and use completion callbacks to see whether a tween ended by itself.
 */
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
class Clock : public Component {
  ICE_COMPONENT(Clock, Component)
 public:
  std::vector<float> ticks;
  std::vector<long> frames;
  bool gate = false;
  void Tick() {
    ticks.push_back(World::Get().time());
    frames.push_back(World::Get().frameCount());
  }
  // Ticks once before each wait and once after the last, so the number of recorded frames tells
  // which wait the sequence is parked at: 1 for the seconds, 2 for the frames, 3 for the gate.
  Sequence Steps() {
    Tick();
    co_await Wait(1.0f);
    Tick();
    co_await WaitFrames(2);
    Tick();
    co_await WaitUntil([this] { return gate; });
    Tick();
  }
  // Invoke looks methods up by this name.
  static void Reflect(TypeBuilder<Clock>& t) { t.Op("Tick", &Clock::Tick); }
};
ICE_REGISTER(Clock)
}  // namespace

class Timing : public EngineTest {};

TEST_F(Timing, DelayedCallsFireOnceRepeatAndCancel) {
  auto* c = CreateObject("c")->AddComponent<Clock>();
  c->Invoke("Tick", 0.5f);
  c->InvokeRepeating("Tick", 1.0f, 0.25f);
  Seconds(1.5f);
  ASSERT_EQ(c->ticks.size(), 4u);  // 0.5, 1.0, 1.25, 1.5
  EXPECT_NEAR(c->ticks[0], 0.5f, 1e-4);
  EXPECT_NEAR(c->ticks[3], 1.5f, 1e-4);
  // The single call has already fired, so what is still pending is the repeating one.
  EXPECT_TRUE(c->IsInvoking("Tick"));
  c->CancelInvoke("Tick");
  Seconds(1);
  EXPECT_EQ(c->ticks.size(), 4u);
  c->Invoke("Missing", 0);
  // No frame has run since the Invoke, so an unknown name is reported at the call and not when it
  // falls due.
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(Timing, NothingRunsInsideTheCallThatStartedIt) {
  auto* c = CreateObject("c")->AddComponent<Clock>();
  Step();
  c->Invoke("Tick", 0);
  c->StartSequence(c->Steps());
  EXPECT_TRUE(c->ticks.empty());
  Step();
  EXPECT_EQ(c->ticks.size(), 2u);  // the call and the sequence's first step, next frame
}

TEST_F(Timing, SequenceWaitsSecondsFramesAndConditions) {
  auto* c = CreateObject("c")->AddComponent<Clock>();
  c->StartSequence(c->Steps());
  Step();
  ASSERT_EQ(c->frames.size(), 1u);
  long first = c->frames[0];
  Seconds(1);
  ASSERT_EQ(c->frames.size(), 2u);
  // One second at 60 frames a second.
  EXPECT_EQ(c->frames[1] - first, 60);
  Step(2);
  ASSERT_EQ(c->frames.size(), 3u);
  Step(5);
  // The gate is still closed, so five more frames add no tick.
  EXPECT_EQ(c->frames.size(), 3u);
  c->gate = true;
  Step();
  EXPECT_EQ(c->frames.size(), 4u);
}

TEST_F(Timing, SequenceEndsWithItsComponent) {
  Object* o = CreateObject("c");
  auto* c = o->AddComponent<Clock>();
  c->StartSequence(c->Steps());
  Step();
  Destroy(o);
  Seconds(2);  // no crash, nothing more runs
  SUCCEED();
}

class Tweens : public EngineTest {};

TEST_F(Tweens, ReadsStartOnFirstAdvanceAndEndsExactly) {
  Object* o = CreateObject("o");
  bool done = false;
  Tween::Move(o, {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  o->localPosition = {1, 0, 0};  // moved before the tween first advances: that is its start
  Step();
  // One frame is 1/30 of the half second, and the way left is 3 - 1 = 2, so x is about 1.067.
  EXPECT_NEAR(o->position().x, 1 + 2 * (1 / 60.0f) / 0.5f, 1e-4);
  // Makes 29 of the 30 frames, one short of the end.
  Step(28);
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(o->position().x, 3);
}

TEST_F(Tweens, LaterStartedWinsAndKillDropsCompletions) {
  Object* o = CreateObject("o");
  int completions = 0;
  Tween::Scale(o, 2.0f, 1).OnComplete([&] { ++completions; });
  Tween::Scale(o, 0.5f, 1).SetEase(Ease::Linear);
  Seconds(1);
  EXPECT_FLOAT_EQ(o->localScale.x, 0.5f);  // both ran; the later one wrote last
  // The first tween still completes, although the second overwrote its values.
  EXPECT_EQ(completions, 1);
  Tween::Scale(o, 3.0f, 1).OnComplete([&] { ++completions; });
  Step();
  Tween::Kill(o);
  Seconds(2);
  // Still 1: the killed tween neither finished nor called back.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, RunOnHiddenObjectsAndEndSilentlyWithDestroyedTargets) {
  Object* hidden = CreateObject("h");
  hidden->SetActive(false);
  Tween::LocalMoveY(hidden, 5, 0.2f);
  Object* doomed = CreateObject("d");
  bool done = false;
  Tween::Rotate(doomed, {0, 0, 90}, 0.2f).OnComplete([&] { done = true; });
  Step();
  Destroy(doomed);
  Seconds(1);
  EXPECT_FLOAT_EQ(hidden->localPosition.y, 5);
  EXPECT_FALSE(done);
}

TEST_F(Tweens, RotateTakesTheShortestWay) {
  Object* o = CreateObject("o");
  o->localRotation = 170;
  // Going up through 180 is 20 degrees; going back through 0 would be 340.
  Tween::Rotate(o, {0, 0, -170}, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  // Halfway lies at 180, which may also be given as -180, hence the abs.
  EXPECT_NEAR(std::abs(o->rotation()), 180, 0.5);
  Seconds(0.6f);
  EXPECT_NEAR(o->rotation(), -170, 1e-3);
}

TEST_F(Tweens, ShakeScaleReturnsToStart) {
  Object* o = CreateObject("o");
  o->localScale = {1.5f, 1.5f, 1};
  Tween::ShakeScale(o, 0.5f, 0.3f, 10, 90, true);
  Seconds(0.25f);
  EXPECT_NE(o->localScale.x, 1.5f);
  Seconds(0.3f);
  // The end value is the exact starting scale, with no leftover from the shaking.
  EXPECT_FLOAT_EQ(o->localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(o->localScale.y, 1.5f);
}

TEST_F(Tweens, JumpLandsOnTargetAndDelayHolds) {
  Object* o = CreateObject("o");
  Tween::LocalJump(o, {2, 0, 0}, 1, 1, 0.5f).SetDelay(0.5f);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(o->localPosition.x, 0);
  // 0.75 s in all: 0.5 s of delay and half of the 0.5 s jump, near its top.
  Seconds(0.35f);
  EXPECT_GT(o->localPosition.y, 0.5f);  // mid-jump
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(o->localPosition.x, 2);
  EXPECT_FLOAT_EQ(o->localPosition.y, 0);
}

TEST(Ease, CurvesStartAtZeroAndEndAtOne) {
  // Walks the enum by number up to InOutBounce, so a curve added after that one would not be
  // covered.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-4) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-4) << e;
  }
  // This curve overshoots on its way, so values above 1 are legal between the ends.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);
}
