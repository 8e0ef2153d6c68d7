#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "game/app/LoadingManager.h"
#include "tests/support/TraceRun.h"

// Runs the game headless from the splash with ad settings, and reads its trace.
namespace ads {

using testrun::Json;

// Ads start at once (no consent dialog) on a live account.
constexpr const char* kLive = R"("AdsManager.accountName": "GooglePlay", "AdsManager.userConsent": "None")";

// Calls made by the test at given frames of the run (60 per second; frames go on while an ad
// holds the game's clock).
using Actions = std::map<long, std::function<void()>>;

struct Run : testrun::TraceRun {
  // `settings` is the inside of the settings object ("key": value, ...).
  // `prefsFile`: the preference store's file (empty: a fresh store in memory).
  explicit Run(const std::string& script, const std::string& settings = kLive, Actions actions = {},
               const std::string& prefsFile = "") {
    engine::Log::SetEchoToStderr(false);
    icestand::LoadingManager::sceneName = "mainMenu";  // statics as at process start
    icestand::LoadingManager::notFirstLoading = false;
    engine::RunOptions options;
    options.script = script;
    options.settingsJson = "{" + settings + "}";
    options.prefsFile = prefsFile;
    engine::Input::SetDriver([&actions] {
      auto it = actions.find(engine::World::Get().frameCount());
      if (it != actions.end()) it->second();
    });
    Start(options);
    engine::Input::SetDriver(nullptr);
    EXPECT_EQ(result.exitCode, 0);
  }

  // Log lines of a level, in order.
  std::vector<std::string> Lines(const std::string& level = "info") const { return Logs(level); }
  size_t Count(const std::string& text, const std::string& level = "info") const {
    size_t n = 0;
    for (auto& line : Logs(level)) n += line == text;
    return n;
  }
  // "unit act" for every ad event, in order.
  std::vector<std::string> AdEvents() const {
    std::vector<std::string> out;
    for (auto& e : Events("ad")) out.push_back(e.value("unit", "") + " " + e.value("act", ""));
    return out;
  }
  size_t CountAd(const std::string& unitAct) const {
    size_t n = 0;
    for (auto& a : AdEvents()) n += a == unitAct;
    return n;
  }
  // Game time of the first event of kind `ev` whose `key` is `value`; -1 when there is none.
  double TimeOf(const std::string& ev, const std::string& key, const Json& value) const {
    for (auto& e : Events(ev))
      if (e.contains(key) && e[key] == value) return e["t"].get<double>();
    return -1;
  }
};

}  // namespace ads
