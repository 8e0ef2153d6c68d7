#include "engine/platform/headless/Script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/platform/headless/Dump.h"
#include "engine/platform/headless/Session.h"
#include "engine/platform/headless/Targets.h"
#include "engine/render/Screenshot.h"
#include "engine/services/JsonText.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

namespace engine {

namespace {

// Argument shapes: T target, S seconds, N frames, W word (checked by the command).
struct CommandRule {
  const char* name;
  const char* args;      // one letter per argument; lower case = optional
  const char* usage;
};
constexpr CommandRule kCommands[] = {
    {"wait", "S", "wait S"},          {"frames", "N", "frames N"},       {"press", "T", "press T"},
    {"move", "T", "move T"},          {"release", "", "release"},        {"tap", "T", "tap T"},
    {"hold", "TS", "hold T S"},       {"drag", "TTs", "drag T1 T2 [S]"}, {"key", "W", "key back"},
    {"focus", "W", "focus off|on"},   {"send", "TWw", "send T OPERATION [ARG]"},
    {"dump", "T", "dump T"},          {"shot", "W", "shot FILE"},
};

constexpr double kDefaultDragSeconds = 0.5;
constexpr size_t kMaxLineQuote = 240;  // an error line quotes at most this much of the script

bool ParseSeconds(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == 0 && out >= 0 && out < 1e7;
}

bool ParseCount(const std::string& s, long& out) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stol(s);
  return true;
}

// Splits a line into words; "double quotes" keep spaces, as does a backslash before one (or before
// any character it makes plain); a word starting with '#' begins a comment. False on an unclosed quote.
bool Words(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '#') return true;
    std::string word;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        word += line[i + 1];
        i += 2;
      } else if (line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) return false;
        word += line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        word += line[i++];
      }
    }
    out.push_back(word);
  }
  return true;
}

// A shot names a .png below the screenshots folder (or the current one): no absolute path, no "..".
bool ShotName(const std::string& file, std::string& why) {
  namespace fs = std::filesystem;
  fs::path path(file);
  if (path.is_absolute()) return why = "shot takes a relative path below the screenshots folder, got '" + file + "'", false;
  for (auto& part : path)
    if (part == "..") return why = "shot may not leave the screenshots folder ('..' in '" + file + "')", false;
  if (path.extension() != ".png" || path.stem().empty()) return why = "shot writes a .png file, got '" + file + "'", false;
  return true;
}

// The shape of one argument, or the reason it is wrong.
bool CheckArgument(const std::string& command, char shape, const std::string& arg, std::string& why) {
  double s;
  long n;
  switch (shape) {
    case 'T': case 't':
      if (!LooksLikeTarget(arg)) return why = "unknown target " + arg + " (expected @Path, @Class or X,Y)", false;
      return true;
    case 'S': case 's':
      if (!ParseSeconds(arg, s)) return why = "expected seconds, got '" + arg + "'", false;
      return true;
    case 'N':
      if (!ParseCount(arg, n)) return why = "expected a number of frames, got '" + arg + "'", false;
      return true;
    default:
      if (command == "key" && arg != "back") return why = "unknown key '" + arg + "' (expected back)", false;
      if (command == "focus" && arg != "off" && arg != "on") return why = "expected off or on, got '" + arg + "'", false;
      if (command == "shot") return ShotName(arg, why);
      return true;
  }
}

class ScriptRun {
 public:
  ScriptRun(const Script& script, Session& session, std::string screenshotsDir)
      : script_(script), session_(session), shots_(std::move(screenshotsDir)) {}

  int Run() {
    for (auto& cmd : script_.commands) {
      if (session_.over()) break;
      if (!Execute(cmd)) return 2;
    }
    return session_.failed() ? 2 : 0;
  }

 private:
  bool Fail(const ScriptCommand& cmd, const std::string& what) {
    Log::Error(script_.name + ":" + std::to_string(cmd.line) + ": " + Printable(what, kMaxLineQuote));
    return false;
  }

  bool Resolve(const ScriptCommand& cmd, const std::string& text, Target& out) {
    std::string why;
    if (!ResolveTarget(text, out, why)) return Fail(cmd, "unknown target " + text + " (" + why + ")");
    return true;
  }

  // A pointer target: an object's world position or a world point, as a screen pixel.
  bool ScreenPoint(const ScriptCommand& cmd, const std::string& text, Vec2& out) {
    Target t;
    if (!Resolve(cmd, text, t)) return false;
    if (t.kind == Target::Kind::Sprite) return Fail(cmd, text + " names a sprite; " + cmd.name + " needs an object or a point");
    out = Session::ScreenPointOf(t.WorldPosition());
    return true;
  }

  bool Execute(const ScriptCommand& cmd) {
    const std::string& c = cmd.name;
    const auto& a = cmd.args;
    double seconds = 0;
    long count = 0;
    Vec2 p, q;
    if (c == "wait") {
      ParseSeconds(a[0], seconds);
      session_.Frames(session_.FramesFor(seconds));
    } else if (c == "frames") {
      ParseCount(a[0], count);
      session_.Frames(count);
    } else if (c == "press" || c == "move" || c == "tap") {
      if (!ScreenPoint(cmd, a[0], p)) return false;
      if (c == "move") session_.PointerMove(p);
      else session_.PointerDown(p);
      if (c == "tap") session_.PointerUp();
    } else if (c == "release") {
      session_.PointerUp();
    } else if (c == "hold") {
      if (!ScreenPoint(cmd, a[0], p)) return false;
      ParseSeconds(a[1], seconds);
      session_.PointerDown(p);
      session_.Frames(std::max(1L, session_.FramesFor(seconds)) - 1);
      session_.PointerUp();
    } else if (c == "drag") {
      if (!ScreenPoint(cmd, a[0], p) || !ScreenPoint(cmd, a[1], q)) return false;
      seconds = kDefaultDragSeconds;
      if (a.size() > 2) ParseSeconds(a[2], seconds);
      long steps = std::max(1L, session_.FramesFor(seconds));
      session_.PointerDown(p);
      for (long i = 1; i <= steps && !session_.over(); ++i) session_.PointerMove(p + (q - p) * (float(i) / steps));
      session_.PointerUp();
    } else if (c == "key") {
      session_.BackKey();
    } else if (c == "focus") {
      session_.Focus(a[0] == "on");
    } else if (c == "send") {
      return Send(cmd);
    } else if (c == "dump") {
      Target t;
      if (!Resolve(cmd, a[0], t)) return false;
      if (t.kind == Target::Kind::Point) return Fail(cmd, "dump needs an object or a sprite, not a point");
      Trace::Emit(DumpEvent(a[0], t));
    } else if (c == "shot") {
      Shot(cmd);
    }
    return true;
  }

  bool Send(const ScriptCommand& cmd) {
    Target t;
    if (!Resolve(cmd, cmd.args[0], t)) return false;
    if (t.kind != Target::Kind::Object) return Fail(cmd, "send needs an object, " + cmd.args[0] + " is not one");
    const std::string& op = cmd.args[1];
    const OperationInfo* info = nullptr;
    for (auto& comp : t.object->components())
      if (!comp->isPendingDestroy() && (info = comp->Type().FindOperation(op))) break;
    Arg arg;
    if (info) {
      bool given = cmd.args.size() > 2;
      if (info->arg == ArgKind::None && given) return Fail(cmd, op + " takes no argument");
      if (info->arg != ArgKind::None && !given) return Fail(cmd, op + " takes " + ArgKindName(info->arg) + ", got nothing");
      if (given && !Arg::Parse(info->arg, cmd.args[2], arg))
        return Fail(cmd, op + " takes " + ArgKindName(info->arg) + ", got '" + cmd.args[2] + "'");
    }
    // With no receiver the engine logs its own "No receiver" line; the script goes on.
    SendMessage(t.object, op, arg);
    return true;
  }

  // A failed or refused shot is reported and the script goes on. The name was checked with the
  // script (relative, no ".."); here no link may lead out of the folder, and only a screenshot of
  // ours is replaced.
  void Shot(const ScriptCommand& cmd) {
    namespace fs = std::filesystem;
    fs::path base = shots_.empty() ? fs::path(".") : fs::path(shots_);
    fs::path path = base / cmd.args[0];
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path root = fs::canonical(base, ec), folder = fs::canonical(path.parent_path(), ec);
    if (ec) return (void)Fail(cmd, "cannot write screenshot " + path.string() + " (" + ec.message() + ")");
    auto [end, _] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
    if (end != root.end()) return (void)Fail(cmd, "shot may not leave the screenshots folder (" + path.string() + ")");
    fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status) && (!fs::is_regular_file(status) || !IsOurScreenshot(path.string())))
      return (void)Fail(cmd, "shot would replace " + path.string() + ", which is not a screenshot of ours");
    if (!SaveScreenshot(path.string())) Fail(cmd, "cannot write screenshot " + path.string());
  }

  const Script& script_;
  Session& session_;
  std::string shots_;
};

}  // namespace

bool ParseScript(const std::string& text, const std::string& name, Script& out) {
  out = Script{};
  out.name = name;
  size_t start = 0;
  for (int line = 1; start <= text.size(); ++line) {
    size_t end = text.find('\n', start);
    std::string raw = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    auto fail = [&](const std::string& what) {
      Log::Error(name + ":" + std::to_string(line) + ": " + Printable(what, kMaxLineQuote));
      return false;
    };
    // Control bytes never reach a name, a message or the terminal.
    auto control = std::find_if(raw.begin(), raw.end(), [](unsigned char c) { return c < 0x20 && c != '\t' && c != '\r'; });
    if (control != raw.end()) return fail("control character " + Printable(std::string(1, *control)) + " in the line");
    std::vector<std::string> words;
    if (!Words(raw, words)) return fail("unclosed quote");
    if (words.empty()) continue;
    const CommandRule* rule = nullptr;
    for (auto& s : kCommands)
      if (words[0] == s.name) rule = &s;
    if (!rule) return fail("unknown command '" + words[0] + "'");
    std::string shapes = rule->args;
    size_t required = std::count_if(shapes.begin(), shapes.end(), [](char ch) { return std::isupper(ch); });
    size_t given = words.size() - 1;
    if (given < required || given > shapes.size()) return fail("usage: " + std::string(rule->usage));
    for (size_t i = 0; i < given; ++i) {
      std::string why;
      if (!CheckArgument(rule->name, shapes[i], words[i + 1], why)) return fail(why);
    }
    out.commands.push_back({line, words[0], {words.begin() + 1, words.end()}});
  }
  return true;
}

int RunScript(const Script& script, Session& session, const std::string& screenshotsDir) {
  return ScriptRun(script, session, screenshotsDir).Run();
}

}  // namespace engine
