#pragma once
#include <string>
#include <vector>

#include "game/app/LoadingManager.h"
#include "tests/support/TraceRun.h"
#include "tests/support/NoConsent.h"

// Runs the game headless from the splash, as a fresh app start, and reads its trace.
namespace shell {

using testrun::Json;

// Seconds from app start until the menu's intro has ended (3 s splash, then the 29-step chain).
constexpr const char* kMenuReady = "wait 12.5\n";
// A time after the intro's last cue and before the first step that follows kMenuReady.
constexpr double kAfterIntro = 12.4;
// Build settings for the outbound links, and the addresses they lead to.
constexpr const char* kLinkSettings =
    R"({"privacyPolicyUrl": "https://studio.test/privacy", "moreGamesUrl": "https://store.test/dev",
        "rateUsUrl": "https://store.test/app?id=", "appIdentifier": "com.test.icestand"})";
inline const std::vector<std::string> kLinkUrls{"https://studio.test/privacy", "https://store.test/dev",
                                                "https://store.test/app?id=com.test.icestand"};

struct Run : testrun::TraceRun {
  // `loadedBefore`: as if a loading screen had already run earlier in this run of the app.
  explicit Run(const std::string& script, const std::string& settings = "", bool loadedBefore = false) {
    engine::RunOptions options;
    options.script = script;
    options.settingsJson = WithoutConsentDialog(settings);
    Start(options, [&] { icestand::LoadingManager::notFirstLoading = loadedBefore; });
    EXPECT_EQ(result.exitCode, 0);
  }
};

}  // namespace shell
