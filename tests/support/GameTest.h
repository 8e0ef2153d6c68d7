#pragma once
#include "game/Statics.h"
#include "tests/support/EngineTest.h"

// A fresh world per test with every game static at its start value, before and after.
class GameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    icestand::ResetStatics();
  }
  void TearDown() override {
    icestand::ResetStatics();
    EngineTest::TearDown();
  }
};
