#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/headless/Runner.h"
#include "game/app/LoadingManager.h"

// Runs the game headless from the splash, as a fresh app start, and reads its trace.
namespace shell {

using Json = nlohmann::json;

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

struct Run {
  engine::RunResult result;

  // `loadedBefore`: as if a loading screen had already run earlier in this run of the app.
  explicit Run(const std::string& script, const std::string& settings = "", bool loadedBefore = false) {
    icestand::LoadingManager::sceneName = "mainMenu";  // statics as at process start
    icestand::LoadingManager::notFirstLoading = loadedBefore;
    icestand::LoadingManager::adHookCalls = 0;
    engine::RunOptions options;
    options.script = script;
    options.settingsJson = settings;
    result = engine::RunHeadless(options);
    EXPECT_EQ(result.exitCode, 0);
  }

  // Events of one kind, optionally only those whose `key` is `value`.
  std::vector<Json> Events(const std::string& ev, const std::string& key = "", const std::string& value = "") const {
    std::vector<Json> out;
    for (auto& e : result.trace)
      if (e.value("ev", "") == ev && (key.empty() || (e.contains(key) && e[key] == value))) out.push_back(e);
    return out;
  }
  // The n-th dump of a target as written in the script.
  Json Dump(const std::string& target, size_t n = 0) const {
    auto dumps = Events("dump", "target", target);
    if (n >= dumps.size()) {
      ADD_FAILURE() << "no dump " << n << " of " << target;
      return Json::object();
    }
    return dumps[n];
  }
  // Sound and particle events after game time t, as "sound play buttonPress" lines; the effect
  // and voice bank's own (labelled "EffectBank...") are left out.
  std::vector<std::string> CuesAfter(double t) const {
    std::vector<std::string> out;
    for (auto& e : result.trace) {
      std::string ev = e.value("ev", "");
      if (e.value("name", "").rfind("EffectBank", 0) == 0) continue;
      if ((ev == "sound" || ev == "particle") && e["t"].get<double>() > t)
        out.push_back(ev + " " + e.value("act", "") + " " + e.value("name", ""));
    }
    return out;
  }
  std::vector<std::string> Urls() const {
    std::vector<std::string> out;
    for (auto& e : Events("url")) out.push_back(e["url"]);
    return out;
  }
  std::vector<std::string> Scenes() const {
    std::vector<std::string> out;
    for (auto& e : Events("scene")) out.push_back(e["name"]);
    return out;
  }
  double SceneTime(const std::string& name) const {
    auto loads = Events("scene", "name", name);
    return loads.empty() ? -1 : loads[0]["t"].get<double>();
  }
};

}  // namespace shell
