#pragma once
// The autoplay bot run in-process: the game headless from the splash, the bot as its input
// driver, until the bot has played its orders (or given up).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/headless/Runner.h"
#include "engine/services/Log.h"
#include "game/app/LoadingManager.h"
#include "game/autoplay/Bot.h"

namespace autoplay {

using icestand::autoplay::Options;
using icestand::autoplay::OrderReport;
using icestand::autoplay::Outcome;

struct Run {
  engine::RunResult result;
  std::vector<OrderReport> orders;
  std::string failure;
  std::vector<std::string> errors;  // error lines logged during the run

  explicit Run(const Options& options, engine::RunOptions run = {}) {
    icestand::LoadingManager::sceneName = "mainMenu";  // statics as at process start
    icestand::LoadingManager::notFirstLoading = false;
    engine::Log::SetEchoToStderr(false);
    engine::LogCapture log;
    run.seed = options.seed;
    run.maxSeconds = 400.0 * (options.orders + 1);  // a backstop: the bot gives up long before
    icestand::autoplay::Bot bot(options);
    bot.Attach();
    result = engine::RunHeadless(run);
    orders = bot.orders();
    failure = bot.failure();
    errors = log.errors();
    EXPECT_EQ(result.exitCode, 0);
  }

  std::vector<std::string> Scenes() const {
    std::vector<std::string> out;
    for (auto& e : result.trace)
      if (e.value("ev", "") == "scene") out.push_back(e["name"]);
    return out;
  }
  int Sounds(const std::string& name) const {
    int n = 0;
    for (auto& e : result.trace)
      if (e.value("ev", "") == "sound" && e.value("act", "") == "play" && e.value("name", "") == name) ++n;
    return n;
  }
};

}  // namespace autoplay
