#pragma once
// The autoplay bot run in-process: the game headless from the splash, the bot as its input
// driver, until the bot has played its orders (or given up).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Log.h"
#include "game/autoplay/Bot.h"
#include "tests/support/TraceRun.h"

namespace autoplay {

using icestand::autoplay::Options;
using icestand::autoplay::OrderReport;
using icestand::autoplay::Outcome;

struct Run : testrun::TraceRun {
  std::vector<OrderReport> orders;
  std::string failure;
  std::vector<std::string> errors;  // error lines logged during the run

  explicit Run(const Options& options, engine::RunOptions run = {}) {
    engine::Log::SetEchoToStderr(false);
    engine::LogCapture log;
    run.seed = options.seed;
    run.maxSeconds = 400.0 * (options.orders + 1);  // a backstop: the bot gives up long before
    icestand::autoplay::Bot bot(options);
    bot.Attach();
    Start(run);
    orders = bot.orders();
    failure = bot.failure();
    errors = log.errors();
    EXPECT_EQ(result.exitCode, 0);
  }
};

}  // namespace autoplay
