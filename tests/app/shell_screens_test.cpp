/*
 * Plays a script file through the shell screens and checks that the run exits with 0, logs no
 * error and leaves five named screenshots in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TraceRun.h"
#include "tests/support/NoConsent.h"
#include "tests/support/TempDir.h"

// The splash, menu, settings, exit and loading screens render with every sprite, clip and font present.
TEST(ShellScreens, RenderWithoutAnErrorLine) {
  std::ifstream file(std::string(ICESTAND_TEST_DIR) + "/app/scripts/shell_screens.txt");
  std::stringstream script;
  script << file.rdbuf();
  TempDir tmp;
  const auto& dir = tmp.path();

  engine::RunOptions options;
  options.script = script.str();
  options.settingsJson = WithoutConsentDialog();
  options.screenshotsDir = dir.string();
  testrun::TraceRun run(options);
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.Errors(), std::vector<std::string>{});
  // file_size throws when a picture is missing, so an absent shot fails the test just as one of
  // 10000 bytes or less does.
  for (const char* shot : {"splash.png", "menu.png", "settings.png", "exit.png", "loading.png"})
    EXPECT_GT(std::filesystem::file_size(dir / shot), 10000u) << shot;
}
