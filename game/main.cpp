// The icestand binary: the desktop game, or with --headless the deterministic runner.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Host.h"
#include "engine/platform/headless/Runner.h"
#include "engine/render/Screenshot.h"
#include "engine/services/App.h"
#include "engine/services/JsonText.h"
#include "engine/services/TextFile.h"
#include "engine/platform/testads/TestAdNetwork.h"
#include "game/autoplay/Bot.h"

namespace {

struct CliOptions {
  engine::HostOptions run;
  std::string scriptFile, settingsFile;
  bool headless = false, autoplay = false, seeded = false;
  std::vector<std::string> given;  // the flags as named, in order
  icestand::autoplay::Options bot;
  // The playing bot. Held by main's frame: the browser's loop never returns and keeps main's
  // frame (not the frames below it) in place.
  std::unique_ptr<icestand::autoplay::Bot> player;
};

bool ToNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == 0;
}

bool ToWhole(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::strtoull(text.c_str(), nullptr, 10);
  return true;
}

// The flags, one row each: `value` names the flag's argument (none for a switch), `expects`
// what `apply` accepts (for the error line).
struct Flag {
  const char* name;
  const char* value;
  const char* help;
  const char* expects;
  bool (*apply)(CliOptions&, const std::string&);
};
const Flag kFlags[] = {
    {"--headless", nullptr, "run the game without a window on a fixed clock (the test runner)", "",
     [](CliOptions& o, const std::string&) { return o.headless = true; }},
    {"--seed", "N", "fix the random draws (headless default 1; the window draws afresh)", "a whole number",
     [](CliOptions& o, const std::string& v) { return o.seeded = ToWhole(v, o.run.seed); }},
    {"--fps", "N", "headless frames per game second (default 60)", "a whole number from 1 to 1000",
     [](CliOptions& o, const std::string& v) {
       uint64_t fps;
       if (!ToWhole(v, fps) || fps < 1 || fps > 1000) return false;
       o.run.fps = static_cast<int>(fps);
       return true;
     }},
    {"--script", "FILE", "play a script of input, one command a line (headless)", "a file",
     [](CliOptions& o, const std::string& v) { return o.scriptFile = v, true; }},
    {"--trace", "FILE", "write what happens as JSON lines (headless)", "a file",
     [](CliOptions& o, const std::string& v) { return o.run.traceFile = v, true; }},
    {"--settings", "FILE", "override build settings from a JSON object {\"key\": value}", "a file",
     [](CliOptions& o, const std::string& v) { return o.settingsFile = v, true; }},
    {"--prefs", "FILE", "preference file for the run (headless default: a fresh store in memory)", "a file",
     [](CliOptions& o, const std::string& v) { return o.run.prefsFile = v, true; }},
    {"--screenshots", "DIR", "folder for shots and the bot's screenshots (made if missing)", "a folder",
     [](CliOptions& o, const std::string& v) { return o.run.screenshotsDir = v, true; }},
    {"--screen", "WxH", "headless screen size in pixels (default 540x960); shots take it", "WIDTHxHEIGHT, 1 to 8192 each",
     [](CliOptions& o, const std::string& v) {
       uint64_t w, h;
       size_t x = v.find('x');
       if (x == std::string::npos || !ToWhole(v.substr(0, x), w) || !ToWhole(v.substr(x + 1), h)) return false;
       if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
       o.run.screenWidth = static_cast<int>(w), o.run.screenHeight = static_cast<int>(h);
       return true;
     }},
    {"--max-seconds", "S", "with no script, stop after S seconds of game time (headless; the window: of frames)",
     "a number of seconds from 0 to 1000000",
     [](CliOptions& o, const std::string& v) {
       // Bounded: past a point, adding a frame's step no longer moves the clock, and the run never ends.
       return ToNumber(v, o.run.maxSeconds) && o.run.maxSeconds >= 0 && o.run.maxSeconds <= 1e6;
     }},
    {"--autoplay", nullptr, "the bot plays whole orders by touch, one line per order", "",
     [](CliOptions& o, const std::string&) { return o.autoplay = true; }},
    {"--orders", "N", "orders the bot plays (headless default 1; the window plays on)", "a whole number >= 1",
     [](CliOptions& o, const std::string& v) {
       uint64_t n;
       if (!ToWhole(v, n) || n < 1 || n > 1000000) return false;
       o.bot.orders = static_cast<int>(n);
       return true;
     }},
    {"--outcome", "win|lose|random", "whether the bot serves what was ordered (default win)", "win, lose or random",
     [](CliOptions& o, const std::string& v) { return icestand::autoplay::ParseOutcome(v, o.bot.outcome); }},
    {"--machine", "0|1|2|random", "the shaping machine the bot picks (default random)", "0, 1, 2 or random",
     [](CliOptions& o, const std::string& v) { return icestand::autoplay::ParseMachine(v, o.bot.machine); }},
    {"--record", "FILE", "in the window: write the session as a runner script, its trace beside it", "a file",
     [](CliOptions& o, const std::string& v) { return o.run.recordFile = v, !v.empty(); }},
    {"--replay", "FILE", "in the window: show a recording (or any script) at real speed", "a file",
     [](CliOptions& o, const std::string& v) { return o.run.replayFile = v, !v.empty(); }},
    {"--help", nullptr, "print this list and exit", "", [](CliOptions&, const std::string&) { return true; }},
};

int Help() {
  std::printf("usage: icestand [FLAGS]\nThe game in a window; with --headless, the deterministic runner.\n");
  for (auto& f : kFlags) {
    std::string left = std::string(f.name) + (f.value ? std::string(" ") + f.value : "");
    std::printf("  %-30s %s\n", left.c_str(), f.help);
  }
  return 0;
}

// One line naming the flag at fault; status 2.
int BadFlag(const std::string& line) {
  std::fprintf(stderr, "icestand: %s\n", engine::Printable(line, 200).c_str());
  return 2;
}

// Settings files are small text, scripts (recordings) larger; a folder, FIFO or endless device is refused.
constexpr size_t kMaxInputFileBytes = 4u << 20;
constexpr size_t kMaxScriptBytes = 64u << 20;

bool ReadFile(const char* what, const std::string& path, std::string& out) {
  std::string why;
  size_t most = std::strcmp(what, "script") == 0 ? kMaxScriptBytes : kMaxInputFileBytes;
  if (engine::ReadTextFile(path, most, out, why) == engine::FileRead::Ok) return true;
  std::fprintf(stderr, "icestand: cannot read %s %s (%s)\n", what, engine::Printable(path, 200).c_str(), why.c_str());
  return false;
}

// False after one error line naming the flag.
bool ParseFlags(int argc, char** argv, CliOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const Flag* flag = nullptr;
    for (auto& f : kFlags)
      if (std::strcmp(argv[i], f.name) == 0) flag = &f;
    if (!flag) return BadFlag("unknown flag '" + std::string(argv[i]) + "' (icestand --help lists them)"), false;
    options.given.push_back(flag->name);
    if (flag->value && i + 1 >= argc) return BadFlag(std::string(flag->name) + " needs " + flag->value), false;
    std::string value = flag->value ? argv[++i] : "";
    if (!flag->apply(options, value))
      return BadFlag(std::string(flag->name) + ": expected " + flag->expects + ", got '" + value + "'"), false;
  }
  return true;
}

// A screenshots folder is made if missing and must take files.
bool ReadyScreenshots(const std::string& dir) {
  if (dir.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string probe = (std::filesystem::path(dir) / ".icestand-write-check").string();
  int fd = ec ? -1 : ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string why = ec ? ec.message() : std::strerror(errno);
    BadFlag("--screenshots: cannot write in '" + dir + "' (" + why + ")");
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// The bot from the command line: its seed, its screenshots, its lines on stdout.
icestand::autoplay::Bot& StartBot(CliOptions& options) {
  icestand::autoplay::Options& bot = options.bot;
  bot.seed = options.run.seed;
  bot.screenshotsDir = options.run.screenshotsDir;
  bot.shoot = [](const std::string& path) { return engine::SaveScreenshot(path); };
  bot.onOrder = [](const icestand::autoplay::OrderReport& report) {
    std::printf("%s\n", report.Line().c_str());
    std::fflush(stdout);
  };
  options.player = std::make_unique<icestand::autoplay::Bot>(bot);
  options.player->Attach();
  return *options.player;
}

int RunHeadlessCli(CliOptions& options) {
  if (!ReadyScreenshots(options.run.screenshotsDir)) return 2;
  if (!options.run.recordFile.empty() || !options.run.replayFile.empty())
    return BadFlag("--record and --replay work in the window; headless, replay with --script FILE");
  if (!options.scriptFile.empty()) {
    if (!ReadFile("script", options.scriptFile, options.run.script)) return 2;
    options.run.script += "\n";  // a given script, even an empty one, ends the run when it ends
    options.run.scriptName = options.scriptFile;
  }
  if (!options.settingsFile.empty()) {
    if (!ReadFile("settings", options.settingsFile, options.run.settingsJson)) return 2;
    options.run.settingsName = options.settingsFile;
  }
  options.run.collectTrace = false;  // the trace goes to --trace FILE only
  if (!options.autoplay) return engine::RunHeadless(options.run).exitCode;
  if (!options.run.script.empty()) {
    std::fprintf(stderr, "icestand: --autoplay plays by itself; it takes no --script\n");
    return 2;
  }
  icestand::autoplay::Bot& bot = StartBot(options);
  int status = engine::RunHeadless(options.run).exitCode;
  return status != 0 ? status : bot.failed() ? 1 : 0;
}

// The window takes --seed, --settings, --record, --replay and --max-seconds (without a seed,
// game and bot draw afresh); with `--autoplay` the bot plays (endlessly unless --orders says
// otherwise) at the real clock.
int RunWindowCli(CliOptions& options) {
  if (!options.autoplay) {
    for (const std::string& flag : options.given)
      if (flag != "--seed" && flag != "--settings" && flag != "--record" && flag != "--replay" &&
          flag != "--max-seconds")
        return BadFlag(flag + " works only with --headless or --autoplay");
  } else if (!options.run.replayFile.empty()) {
    return BadFlag("--replay plays a recording; it takes no --autoplay");
  } else if (!ReadyScreenshots(options.run.screenshotsDir)) {
    return 2;
  }
  if (!options.run.replayFile.empty()) {
    if (!options.run.recordFile.empty()) return BadFlag("--replay shows a recording; it makes none (no --record)");
    if (!ReadFile("script", options.run.replayFile, options.run.replayText)) return 2;
    options.run.replayText += "\n";
    options.run.showTouches = true;
  }
  if (!options.settingsFile.empty()) {
    if (!ReadFile("settings", options.settingsFile, options.run.settingsJson)) return 2;
    options.run.settingsName = options.settingsFile;
  }
  if (!options.seeded) options.run.seed = std::random_device{}();
  options.run.prefsFile = engine::App::DataFolder() + "/prefs.json";  // the player's own, in the window only
  if (!options.autoplay) return engine::RunWindow(options.run);
  options.run.showTouches = true;  // where the bot touches, as a ring
  options.run.botTouches = true;
  // The bot touches through the window's own event queue, as a player's finger does.
  options.bot.feed = [](engine::Vec2 at, bool held) { engine::PushWindowTouch(at, held); };
  options.bot.quit = [] { engine::CloseWindow(); };
  icestand::autoplay::Bot& bot = StartBot(options);
  int status = engine::RunWindow(options.run);
  return status != 0 ? status : bot.failed() ? 1 : 0;
}

// The test ad network's ads in the game's own art and colours.
void SetUpTestAds() {
  engine::ads::TestAdNetwork::Creative look;
  look.picture = "menu/cone_2";
  look.font = "ui";
  look.headline = "Sweet treats, served fresh";
  look.bannerText = "More sweet games: tap to play!";
  look.background = {0.91f, 0.84f, 0.96f, 1};  // the splash's lilac
  look.card = {1, 1, 1, 1};
  look.accent = {0.96f, 0.45f, 0.66f, 1};
  look.ink = {0.33f, 0.24f, 0.45f, 1};
  engine::ads::TestAdNetwork::SetCreative(look);
}

}  // namespace

int main(int argc, char** argv) {
  SetUpTestAds();
  engine::InstallPlatform();
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) return Help();
  CliOptions options;
  for (int i = 1; i < argc; ++i) options.headless = options.headless || std::strcmp(argv[i], "--headless") == 0;
  if (!options.headless) options.bot.orders = 0;  // the window plays on
  if (!ParseFlags(argc, argv, options)) return 2;
  return options.headless ? RunHeadlessCli(options) : RunWindowCli(options);
}
