#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/platform/headless/Runner.h"
#include "engine/services/Log.h"

// Runs the game headless from the splash with ad settings, and reads its trace.
namespace ads {

using Json = nlohmann::json;

// Ads start at once (no consent dialog) on a live account.
constexpr const char* kLive = R"("AdsManager.accountName": "GooglePlay", "AdsManager.userConsent": "None")";

// Calls made by the test at given frames of the run (60 per second; frames go on while an ad
// holds the game's clock).
using Actions = std::map<long, std::function<void()>>;

struct Run {
  engine::RunResult result;

  // `settings` is the inside of the settings object ("key": value, ...).
  explicit Run(const std::string& script, const std::string& settings = kLive, Actions actions = {}) {
    engine::Log::SetEchoToStderr(false);
    engine::RunOptions options;
    options.script = script;
    options.settingsJson = "{" + settings + "}";
    engine::Input::SetDriver([&actions] {
      auto it = actions.find(engine::World::Get().frameCount());
      if (it != actions.end()) it->second();
    });
    result = engine::RunHeadless(options);
    engine::Input::SetDriver(nullptr);
    EXPECT_EQ(result.exitCode, 0);
  }

  // Log lines of a level, in order.
  std::vector<std::string> Lines(const std::string& level = "info") const {
    std::vector<std::string> out;
    for (auto& e : result.trace)
      if (e.value("ev", "") == "log" && e.value("level", "") == level) out.push_back(e["text"]);
    return out;
  }
  size_t Count(const std::string& text, const std::string& level = "info") const {
    size_t n = 0;
    for (auto& line : Lines(level)) n += line == text;
    return n;
  }
  // "unit act" for every ad event, in order.
  std::vector<std::string> AdEvents() const {
    std::vector<std::string> out;
    for (auto& e : result.trace)
      if (e.value("ev", "") == "ad") out.push_back(e.value("unit", "") + " " + e.value("act", ""));
    return out;
  }
  size_t CountAd(const std::string& unitAct) const {
    size_t n = 0;
    for (auto& a : AdEvents()) n += a == unitAct;
    return n;
  }
  // Game time of the first event of kind `ev` whose `key` is `value`; -1 when there is none.
  double TimeOf(const std::string& ev, const std::string& key, const Json& value) const {
    for (auto& e : result.trace)
      if (e.value("ev", "") == ev && e.contains(key) && e[key] == value) return e["t"].get<double>();
    return -1;
  }
  std::vector<Json> Events(const std::string& ev) const {
    std::vector<Json> out;
    for (auto& e : result.trace)
      if (e.value("ev", "") == ev) out.push_back(e);
    return out;
  }
};

}  // namespace ads
