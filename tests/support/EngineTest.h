#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/services/Log.h"

// A fresh world per test, stepped at a fixed 60 frames per second.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::World::Get().Reset();
  }
  void TearDown() override { engine::World::Get().Reset(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::World::Get().Step(1.0f / 60);
  }
  static void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }
  engine::LogCapture log;
};
