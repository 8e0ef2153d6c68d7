// The test program: the engine's passes installed as the host installs them, then every test.
#include <gtest/gtest.h>

#include "engine/platform/Host.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::InstallEnginePasses();
  return RUN_ALL_TESTS();
}
