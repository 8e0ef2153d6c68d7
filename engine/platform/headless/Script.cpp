/*
 * Parses a text script into commands and plays them against a Session. ParseScript checks the
 * lines against kCommands before the game acts on them: TakeStart moves header commands into the
 * script's start, and the rest become the command list. RunScript executes that list in order,
 * resolving a target only when its command is reached. Commands come to Execute with argument
 * counts and shapes already checked, so it converts them without testing again. Errors carry the
 * script's name and line; a failed command ends the run with 2, except a shot, which is only
 * reported.
 */
#include "engine/platform/headless/Script.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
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
    {"dump", "T", "dump T"},          {"shot", "W", "shot FILE"},      {"screen", "PP", "screen W H"},
    // Start commands (a recording's header).
    {"recorded", "WW", "recorded VERSION SCENES"}, {"seed", "U", "seed N"},
    {"setting", "WW", "setting KEY VALUE"},        {"pref", "WI", "pref KEY N"},
};

bool IsStartCommand(const std::string& name) {
  return name == "recorded" || name == "seed" || name == "setting" || name == "pref";
}
constexpr long kMaxScreenPixels = 16384;

constexpr double kDefaultDragSeconds = 0.5;
constexpr size_t kMaxLineQuote = 240;  // an error line quotes at most this much of the script

bool ParseSeconds(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text must be a number, so "1.5s" fails at the s. NaN and infinity fail the range
  // test.
  return !s.empty() && *end == 0 && out >= 0 && out < 1e7;
}

bool ParseWhole(const std::string& s, uint64_t& out) {
  // Nineteen digits at most stay below the 64-bit limit of about 1.8e19, so the conversion cannot
  // overflow.
  if (s.empty() || s.size() > 19 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::strtoull(s.c_str(), nullptr, 10);
  return true;
}

bool ParseInt(const std::string& s, int& out) {
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  // strtoll clamps an overflowing number to its own limits, which lie outside the 32-bit range and
  // are refused here.
  if (s.empty() || *end || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseCount(const std::string& s, long& out) {
  // Nine digits fit even a 32-bit long, so stol cannot throw.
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
    // Reached only between words, so a#b stays one word.
    if (line[i] == '#') return true;
    std::string word;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
      // The next character is taken as it is, be it a quote, a space or a #. A lone backslash at
      // the end of the line is kept.
      if (line[i] == '\\' && i + 1 < line.size()) {
        word += line[i + 1];
        i += 2;
      } else if (line[i] == '"') {
        // Quoted text is copied raw up to the next quote, with no backslash handling inside. It
        // joins what touches it: a"b c"d is the one word ab cd.
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) return false;
        word += line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        word += line[i++];
      }
    }
    // An empty pair of quotes still adds a word, an empty one.
    out.push_back(word);
  }
  return true;
}

// A shot names a .png below the screenshots folder (or the current one): no absolute path, no "..".
bool ShotName(const std::string& file, std::string& why) {
  namespace fs = std::filesystem;
  fs::path path(file);
  // The comma stores the reason and then returns false; the checks below use the same form.
  if (path.is_absolute()) return why = "shot takes a relative path below the screenshots folder, got '" + file + "'", false;
  // Compared part by part: a/../b.png is refused, a..b.png is not.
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
      // Only the form is tested here; whether the target exists is known when the command runs.
      if (!LooksLikeTarget(arg)) return why = "unknown target " + arg + " (expected @Path, @Class or X,Y)", false;
      return true;
    case 'S': case 's':
      if (!ParseSeconds(arg, s)) return why = "expected seconds, got '" + arg + "'", false;
      return true;
    case 'N':
      if (!ParseCount(arg, n)) return why = "expected a number of frames, got '" + arg + "'", false;
      return true;
    case 'P':
      if (!ParseCount(arg, n) || n < 1 || n > kMaxScreenPixels)
        return why = "expected a number of pixels from 1 to " + std::to_string(kMaxScreenPixels) + ", got '" + arg + "'", false;
      return true;
    case 'U': {
      uint64_t u;
      if (!ParseWhole(arg, u)) return why = "expected a whole number, got '" + arg + "'", false;
      return true;
    }
    case 'I': {
      int i;
      if (!ParseInt(arg, i)) return why = "expected an integer, got '" + arg + "'", false;
      return true;
    }
    default:
      if (command == "key" && arg != "back") return why = "unknown key '" + arg + "' (expected back)", false;
      if (command == "focus" && arg != "off" && arg != "on") return why = "expected off or on, got '" + arg + "'", false;
      if (command == "shot") return ShotName(arg, why);
      return true;
  }
}

// Plays one parsed script. It holds references to the script and the session, so both must outlive
// it.
class ScriptRun {
 public:
  ScriptRun(const Script& script, Session& session, std::string screenshotsDir)
      : script_(script), session_(session), shots_(std::move(screenshotsDir)) {}

  int Run() {
    for (auto& cmd : script_.commands) {
      // A game that quits early skips the remaining commands and still counts as success unless a
      // scene failed.
      if (session_.over()) break;
      if (!Execute(cmd)) return 2;
    }
    return session_.failed() ? 2 : 0;
  }

 private:
  // Always returns false, so a caller can log and leave in one statement.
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
      // One frame less than the time asks for: 30 gives 29. The max keeps a count of 0 from
      // becoming -1.
      session_.Frames(std::max(1L, session_.FramesFor(seconds)) - 1);
      session_.PointerUp();
    } else if (c == "drag") {
      // Both ends are fixed before the press, so the drag does not follow a second target that
      // moves meanwhile.
      if (!ScreenPoint(cmd, a[0], p) || !ScreenPoint(cmd, a[1], q)) return false;
      seconds = kDefaultDragSeconds;
      if (a.size() > 2) ParseSeconds(a[2], seconds);
      // At least one step, so the pointer reaches the end even when the time is 0.
      long steps = std::max(1L, session_.FramesFor(seconds));
      session_.PointerDown(p);
      // Moves are even shares of the way: with 4 steps from x 0 to 100 the pointer goes to 25, 50,
      // 75 and 100. The moves stop if the game ends.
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
    } else if (c == "screen") {
      // Only a screen command after the first input command arrives here; earlier ones were taken
      // by TakeStart.
      ParseCount(a[0], count);
      long height = 0;
      ParseCount(a[1], height);
      Screen::SetSize(static_cast<int>(count), static_cast<int>(height));
    }  // start commands took effect before the game started
    return true;
  }

  bool Send(const ScriptCommand& cmd) {
    Target t;
    if (!Resolve(cmd, cmd.args[0], t)) return false;
    if (t.kind != Target::Kind::Object) return Fail(cmd, "send needs an object, " + cmd.args[0] + " is not one");
    const std::string& op = cmd.args[1];
    const OperationInfo* info = nullptr;
    // The first component not waiting for destruction whose type knows the operation settles the
    // argument kind; info stays null when none does.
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
    // The error is not read here: canonical below needs the folder to exist and fails if it could
    // not be made.
    fs::create_directories(path.parent_path(), ec);
    fs::path root = fs::canonical(base, ec), folder = fs::canonical(path.parent_path(), ec);
    if (ec) return (void)Fail(cmd, "cannot write screenshot " + path.string() + " (" + ec.message() + ")");
    // Compares whole path parts: the folder is inside when every part of the root matches. For
    // root /a/shots, folder /a/shots2 differs at the last part and is refused, where a plain text
    // prefix would match.
    auto [end, _] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
    if (end != root.end()) return (void)Fail(cmd, "shot may not leave the screenshots folder (" + path.string() + ")");
    // symlink_status looks at the link itself, so a link in the file's place is not a regular file
    // and is refused.
    fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status) && (!fs::is_regular_file(status) || !IsOurScreenshot(path.string())))
      return (void)Fail(cmd, "shot would replace " + path.string() + ", which is not a screenshot of ours");
    if (!SaveScreenshot(path.string())) Fail(cmd, "cannot write screenshot " + path.string());
  }

  const Script& script_;
  Session& session_;
  std::string shots_;
};

// A start command goes into `start`; the first other command (but `screen`) begins the input.
bool TakeStart(const ScriptCommand& cmd, bool& begun, ScriptStart& start) {
  const auto& a = cmd.args;
  long w = 0, h = 0;
  // Before any input command the size becomes part of the start, and a later one replaces it;
  // afterwards screen is an ordinary command.
  if (cmd.name == "screen" && !begun) {
    ParseCount(a[0], w), ParseCount(a[1], h);
    start.screenWidth = static_cast<int>(w), start.screenHeight = static_cast<int>(h);
    return true;
  }
  if (!IsStartCommand(cmd.name)) {
    // The first command that is neither screen nor a start command closes the header; returning
    // false leaves it for the command list.
    begun = begun || cmd.name != "screen";
    return false;
  }
  if (cmd.name == "recorded") {
    start.version = a[0], start.scenes = a[1], start.recordedLine = cmd.line;
  } else if (cmd.name == "seed") {
    start.seeded = ParseWhole(a[0], start.seed);
  } else if (cmd.name == "setting") {
    start.settings.emplace_back(a[0], a[1]);
  } else {
    int value = 0;
    ParseInt(a[1], value);
    start.prefs.emplace_back(a[0], value);
  }
  return true;
}

}  // namespace

// Fills out from the text, stopping at the first bad line. On false, out still holds what was read
// before that line and is not meant to be run.
bool ParseScript(const std::string& text, const std::string& name, Script& out) {
  out = Script{};
  out.name = name;
  size_t start = 0;
  bool begun = false;  // an input command has come: no more start commands
  for (int line = 1; start <= text.size(); ++line) {
    size_t end = text.find('\n', start);
    std::string raw = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Going one past the size ends the loop. A text that ends in a newline gives one more empty
    // line, which is skipped.
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    auto fail = [&](const std::string& what) {
      // A recording cut off part-way through its last line replays up to the line before.
      bool last = start >= text.size() || text.find_first_not_of(" \t\r\n", start) == std::string::npos;
      // Returning true turns the caller's return of fail(...) into success with the commands kept
      // so far. It needs the recorded line to have been read, so a plain script still fails on its
      // last line.
      if (last && out.start.recording() && line > 1) {
        Log::Info(name + ":" + std::to_string(line) + ": the recording ends part-way through this line; replaying up to the line before");
        return true;
      }
      Log::Error(name + ":" + std::to_string(line) + ": " + Printable(what, kMaxLineQuote));
      return false;
    };
    // Control bytes never reach a name, a message or the terminal.
    auto control = std::find_if(raw.begin(), raw.end(), [](unsigned char c) { return c < 0x20 && c != '\t' && c != '\r'; });
    // Tab and carriage return pass, and Words treats them as spaces outside quotes, so files with
    // CRLF line ends parse.
    if (control != raw.end()) return fail("control character " + Printable(std::string(1, *control)) + " in the line");
    std::vector<std::string> words;
    if (!Words(raw, words)) return fail("unclosed quote");
    if (words.empty()) continue;
    const CommandRule* rule = nullptr;
    for (auto& s : kCommands)
      if (words[0] == s.name) rule = &s;
    if (!rule) return fail("unknown command '" + words[0] + "'");
    // Start commands are applied before the first scene, so one placed after input would come too
    // late.
    if (IsStartCommand(rule->name) && begun)
      return fail(words[0] + " belongs at the start, before the first input command");
    std::string shapes = rule->args;
    // For drag, "TTs" has two capitals and three letters, so two or three arguments are accepted.
    size_t required = std::count_if(shapes.begin(), shapes.end(), [](char ch) { return std::isupper(ch); });
    size_t given = words.size() - 1;
    if (given < required || given > shapes.size()) return fail("usage: " + std::string(rule->usage));
    for (size_t i = 0; i < given; ++i) {
      std::string why;
      if (!CheckArgument(rule->name, shapes[i], words[i + 1], why)) return fail(why);
    }
    ScriptCommand cmd{line, words[0], {words.begin() + 1, words.end()}};
    if (!TakeStart(cmd, begun, out.start)) out.commands.push_back(std::move(cmd));
  }
  return true;
}

int RunScript(const Script& script, Session& session, const std::string& screenshotsDir) {
  return ScriptRun(script, session, screenshotsDir).Run();
}

}  // namespace engine
