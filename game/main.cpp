// The icestand binary: the desktop game, or with --headless the deterministic runner.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/headless/Runner.h"
#include "engine/platform/sdl/Desktop.h"

namespace {

struct CliOptions {
  engine::RunOptions run;
  std::string scriptFile, settingsFile;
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

// The headless flags, one row each; `value` names the flag's argument (none for a switch).
struct Flag {
  const char* name;
  const char* value;
  bool (*apply)(CliOptions&, const std::string&);
};
const Flag kFlags[] = {
    {"--headless", nullptr, [](CliOptions&, const std::string&) { return true; }},
    {"--seed", "N", [](CliOptions& o, const std::string& v) { return ToWhole(v, o.run.seed); }},
    {"--fps", "N",
     [](CliOptions& o, const std::string& v) {
       uint64_t fps;
       if (!ToWhole(v, fps) || fps < 1 || fps > 1000) return false;
       o.run.fps = static_cast<int>(fps);
       return true;
     }},
    {"--script", "FILE", [](CliOptions& o, const std::string& v) { return o.scriptFile = v, true; }},
    {"--trace", "FILE", [](CliOptions& o, const std::string& v) { return o.run.traceFile = v, true; }},
    {"--settings", "FILE", [](CliOptions& o, const std::string& v) { return o.settingsFile = v, true; }},
    {"--prefs", "FILE", [](CliOptions& o, const std::string& v) { return o.run.prefsFile = v, true; }},
    {"--screenshots", "DIR", [](CliOptions& o, const std::string& v) { return o.run.screenshotsDir = v, true; }},
    {"--max-seconds", "S",
     [](CliOptions& o, const std::string& v) { return ToNumber(v, o.run.maxSeconds) && o.run.maxSeconds >= 0; }},
};

int Usage() {
  std::string line = "usage: icestand";
  for (auto& f : kFlags) line += std::string(" [") + f.name + (f.value ? std::string(" ") + f.value : "") + "]";
  std::fprintf(stderr, "%s\n", line.c_str());
  return 2;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return !in.bad();
}

int RunHeadlessCli(int argc, char** argv) {
  CliOptions options;
  for (int i = 1; i < argc; ++i) {
    const Flag* flag = nullptr;
    for (auto& f : kFlags)
      if (std::strcmp(argv[i], f.name) == 0) flag = &f;
    if (!flag || (flag->value && i + 1 >= argc)) return Usage();
    std::string value = flag->value ? argv[++i] : "";
    if (!flag->apply(options, value)) return Usage();
  }
  if (!options.scriptFile.empty()) {
    if (!ReadFile(options.scriptFile, options.run.script)) {
      std::fprintf(stderr, "icestand: cannot read script %s\n", options.scriptFile.c_str());
      return 2;
    }
    options.run.script += "\n";  // a given script, even an empty one, ends the run when it ends
    options.run.scriptName = options.scriptFile;
  }
  if (!options.settingsFile.empty()) {
    if (!ReadFile(options.settingsFile, options.run.settingsJson)) {
      std::fprintf(stderr, "icestand: cannot read settings %s\n", options.settingsFile.c_str());
      return 2;
    }
    options.run.settingsName = options.settingsFile;
  }
  options.run.collectTrace = false;  // the trace goes to --trace FILE only
  return engine::RunHeadless(options.run).exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) return RunHeadlessCli(argc, argv);
  return engine::RunDesktop(argc, argv);
}
