#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Session;

// A runner script: one command a line, '#' starts a comment (a whole line or after a command),
// "double quotes" group words (paths with spaces). Pointer commands each take frames in which the engine sees them:
//   wait S              S seconds of game time (the nearest whole number of frames)
//   frames N            N frames
//   press T             pointer down at T; one frame
//   move T              pointer to T (held or not); one frame
//   release             pointer up where it is; one frame
//   tap T               press T, release: two frames
//   hold T S            press at T, held for S seconds (at least one frame, the press's included), release
//   drag T1 T2 [S]      press at T1, then to T2 in even steps over S seconds (default 0.5), release at T2
//   key back            the back key; one frame
//   focus off|on        the app loses or regains focus; one frame
//   send T OP [ARG]     named message now, ARG read as OP's registered argument type
//   dump T              the target's state as a trace "dump" event
//   shot FILE           the current frame as a PNG (relative FILE under the screenshots folder)
//   screen W H          the screen is now W x H pixels (a window resized while recording); no frame
// A recording starts with these, before its first input (they take no frame; see ScriptStart):
//   recorded VERSION SCENES   the game's version and its scenes' checksum when it was made
//   seed N              the random draws (over --seed)
//   setting KEY VALUE   a build setting (over --settings)
//   pref KEY N          a preference the store starts with
struct ScriptCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

// What the start commands fix before the game starts.
struct ScriptStart {
  std::string version, scenes;  // `recorded`: empty when the script is not a recording
  int recordedLine = 0;
  bool seeded = false;
  uint64_t seed = 0;
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<std::pair<std::string, int>> prefs;
  int screenWidth = 0, screenHeight = 0;  // a `screen` before the first input (0: as the run has it)
  bool recording() const { return !version.empty(); }
};

struct Script {
  std::string name;  // for messages: "<name>:<line>: ..."
  std::vector<ScriptCommand> commands;
  ScriptStart start;
};

// Checks every line's command and argument shapes; false after one error line naming the line.
// A recording (it starts with `recorded`) whose last line was cut off part-way replays up to the
// line before, after an info line saying so.
bool ParseScript(const std::string& text, const std::string& name, Script& out);

// Runs the commands until the end or until the game quits. Returns 0, or 2 after one error
// line naming the line (a target that does not resolve, a bad argument) or after a scene failed.
int RunScript(const Script& script, Session& session, const std::string& screenshotsDir);

}  // namespace engine
