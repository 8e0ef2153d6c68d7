// Soak: 200 orders in one process (run on its own by ctest, with its own time limit; under the
// sanitizer build any report fails it). No error line, and memory flat from order 10 to 200.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "autoplay/AutoplayRun.h"
#include "engine/core/Tween.h"
#include "support/EngineTest.h"

namespace {

TEST(AutoplaySoak, TwoHundredOrdersWithoutAnErrorOrGrowingMemory) {
  constexpr int kOrders = 200;
  autoplay::Options options;
  options.orders = kOrders;
  options.outcome = autoplay::Outcome::Random;
  options.machine = icestand::autoplay::kAnyMachine;
  options.seed = 2024;
  long residentAt10 = 0, residentAt200 = 0;
  options.onOrder = [&](const autoplay::OrderReport& r) {
    if (r.number == 10) residentAt10 = r.residentKb;
    if (r.number == kOrders) residentAt200 = r.residentKb;
  };
  engine::RunOptions run;
  run.collectTrace = false;  // a long run keeps no trace
  auto began = std::chrono::steady_clock::now();
  autoplay::Run soak(options, run);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  ASSERT_EQ(soak.failure, "");
  EXPECT_EQ(soak.errors, std::vector<std::string>{});
  ASSERT_EQ(soak.orders.size(), static_cast<size_t>(kOrders));
  int wins = 0;
  for (auto& r : soak.orders) {
    EXPECT_EQ(r.won, r.aimedWin) << r.Line();
    wins += r.won;
  }
  EXPECT_GT(wins, 0);
  EXPECT_LT(wins, kOrders);
  ASSERT_GT(residentAt10, 0);
  std::printf("soak: %d orders in %.1f s; resident memory %ld kB after order 10, %ld kB after order %d\n", kOrders,
              seconds, residentAt10, residentAt200, kOrders);
  RecordProperty("seconds", std::to_string(seconds));
  RecordProperty("residentKbAt10", std::to_string(residentAt10));
  RecordProperty("residentKbAt200", std::to_string(residentAt200));
  EXPECT_LE(residentAt200, residentAt10 * 105 / 100);
  EXPECT_GE(residentAt200, residentAt10 * 95 / 100);
}

// Found by the soak: a scene's paused loops (scale pulses disabled as the scene unloads) were
// kept forever, so every order left its pulses behind and each frame got slower.
class SoakFindings : public EngineTest {};

TEST_F(SoakFindings, APausedTweenEndsWithItsTarget) {
  engine::Object* pulsing = engine::CreateObject("Pulsing");
  engine::Tween loop = engine::Tween::Scale(pulsing, 1.2f, 0.5f).SetLoops(-1, true);
  Step(2);
  loop.SetPaused(true);
  Step();
  EXPECT_EQ(engine::Tween::ActiveCount(), 1);
  engine::Destroy(pulsing);
  Step(2);
  EXPECT_EQ(engine::Tween::ActiveCount(), 0);
}

}  // namespace
