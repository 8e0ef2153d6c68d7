#pragma once
// A headless run of the game as a fresh app start, and readers for the trace it leaves. Every
// script-in, trace-out test runs through this (the scene and station helpers build the scripts).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/headless/Runner.h"
#include "game/Statics.h"

namespace testrun {

using Json = nlohmann::json;

// A cue as "sound play jugHit" or "particle stop gameWin", with its game time.
struct Cue {
  double t;
  std::string text;
};

struct TraceRun {
  engine::RunResult result;

  TraceRun() = default;
  // Runs at once; `setup` runs after every game static is back at its start value, before the game starts.
  explicit TraceRun(const engine::RunOptions& options, const std::function<void()>& setup = {}) {
    Start(options, setup);
  }
  void Start(const engine::RunOptions& options, const std::function<void()>& setup = {}) {
    icestand::ResetStatics();
    if (setup) setup();
    result = engine::RunHeadless(options);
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
  // The last dump of a target as written in the script.
  Json LastDump(const std::string& target) const {
    auto dumps = Events("dump", "target", target);
    if (dumps.empty()) {
      ADD_FAILURE() << "no dump of " << target;
      return Json::object();
    }
    return dumps.back();
  }

  // Sound and particle events, in trace order.
  std::vector<Cue> Cues() const {
    std::vector<Cue> out;
    for (auto& e : result.trace) {
      std::string ev = e.value("ev", "");
      if (ev == "sound" || ev == "particle")
        out.push_back({e["t"].get<double>(), ev + " " + e.value("act", "") + " " + e.value("name", "")});
    }
    return out;
  }
  // The cues after game time t, leaving out the effect and voice bank's own (labelled "EffectBank...").
  std::vector<std::string> CuesAfter(double t) const {
    std::vector<std::string> out;
    for (auto& c : Cues())
      if (c.t > t && c.text.find(" EffectBank") == std::string::npos) out.push_back(c.text);
    return out;
  }
  // The cues at exactly time t, in trace order.
  std::vector<std::string> CuesAt(double t) const {
    std::vector<std::string> out;
    for (auto& c : Cues())
      if (std::abs(c.t - t) < 1e-4) out.push_back(c.text);
    return out;
  }
  // Times of every cue with this text ("sound play jugHit"), from `after` on.
  std::vector<double> TimesOf(const std::string& cue, double after = 0) const {
    std::vector<double> out;
    for (auto& c : Cues())
      if (c.text == cue && c.t >= after) out.push_back(c.t);
    return out;
  }
  // How many times the sound labelled `name` started.
  int Sounds(const std::string& name) const { return static_cast<int>(TimesOf("sound play " + name).size()); }

  std::vector<std::string> Scenes() const { return Field("scene", "name"); }
  // When a scene first loaded (-1: never).
  double SceneTime(const std::string& name) const {
    auto loads = Events("scene", "name", name);
    return loads.empty() ? -1 : loads[0]["t"].get<double>();
  }
  std::vector<std::string> Urls() const { return Field("url", "url"); }
  // The text of every log line of a level ("info" or "error").
  std::vector<std::string> Logs(const std::string& level) const {
    std::vector<std::string> out;
    for (auto& e : Events("log", "level", level)) out.push_back(e["text"]);
    return out;
  }
  std::vector<std::string> Errors() const { return Logs("error"); }

 private:
  std::vector<std::string> Field(const std::string& ev, const std::string& key) const {
    std::vector<std::string> out;
    for (auto& e : Events(ev)) out.push_back(e[key]);
    return out;
  }
};

}  // namespace testrun
