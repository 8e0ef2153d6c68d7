/*
 * Turns a session into a replayable script: the constructor puts the starting state into a header,
 * Frame takes each frame's input, and Add sends finished lines to the open file or to a deque in
 * memory. Frames without input are only counted, and the count must be flushed before another line
 * is added, or later input would replay too early. Call ToFile before the first Frame, because
 * lines already in memory are not copied into the file.
 */
#include "engine/platform/recording/Recording.h"

#include <algorithm>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/platform/headless/RecordedWith.h"
#include "engine/platform/headless/Script.h"
#include "engine/services/App.h"
#include "engine/services/Files.h"
#include "engine/services/Log.h"
#include "engine/services/Prefs.h"

namespace engine {

namespace {

// A word the script reader gives back as it was: spaces, quotes, '#' and '\' behind a backslash.
std::string Quoted(const std::string& word) {
  std::string out;
  for (char c : word) {
    if (c == ' ' || c == '\t' || c == '"' || c == '#' || c == '\\') out += '\\';
    out += c;
  }
  return out.empty() ? "\"\"" : out;
}

// Quoted leaves control characters as they are, so a line break inside a word would split its
// script line. Taking unsigned char keeps UTF-8 bytes from looking negative and so below 0x20.
bool HasControl(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

std::string BesideRecording(const std::string& path, const std::string& suffix) {
  std::filesystem::path p(path);
  if (p.has_extension()) p.replace_extension();
  return p.string() + suffix;
}

Recording::Recording(uint64_t seed, const std::string& sceneDir) {
  header_ = "# icestand recording: each input on its frame, in world units. Replay it with\n"
            "#   icestand --headless --script FILE --trace T   or   icestand --replay FILE\n";
  header_ += "recorded " + GameVersion() + " " + SceneChecksum(sceneDir) + "\n";
  header_ += "seed " + std::to_string(seed) + "\n";
  for (auto& [key, value] : App::SettingOverrides()) {
    if (HasControl(key) || HasControl(value)) header_ += "# setting " + Quoted(key) + " has control characters: left out\n";
    else header_ += "setting " + Quoted(key) + " " + Quoted(value) + "\n";
  }
  for (auto& [key, value] : Prefs::Get().values())
    if (!HasControl(key)) header_ += "pref " + Quoted(key) + " " + std::to_string(value) + "\n";
  header_ += "screen " + std::to_string(Screen::width()) + " " + std::to_string(Screen::height()) + "\n";
}

Recording::~Recording() {
  if (!file_) return;
  FlushIdle();
  std::fclose(file_);
}

bool Recording::ToFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  file_ = f;
  std::fputs(header_.c_str(), file_);
  std::fflush(file_);
  return true;
}

void Recording::KeepInMemory(size_t budgetBytes) { budget_ = budgetBytes; }

void Recording::Add(const std::string& line) {
  if (file_) {
    std::fputs((line + "\n").c_str(), file_);
    std::fflush(file_);
    return;
  }
  lines_.push_back(line);
  bytes_ += line.size() + 1;
  // With a budget of 10, two 4-letter lines fit exactly (5 bytes each with the line break); a
  // third makes 15 and drops the first. The newest line stays even when it alone is over budget,
  // and a budget of 0 means no limit.
  while (budget_ && bytes_ > budget_ && lines_.size() > 1) {
    bytes_ -= lines_.front().size() + 1;
    lines_.pop_front();
    dropped_ = true;
  }
}

void Recording::FlushIdle() {
  if (idle_ > 0) Add("frames " + std::to_string(idle_));
  idle_ = 0;
}

void Recording::Frame(const std::string& command, const std::string& before) {
  ++frames_;
  if (!before.empty()) {
    FlushIdle();
    Add(before);
  }
  // Three empty frames and then a command give `frames 3` and the command. A frame with only a
  // `before` line still counts as idle, after that line.
  if (command.empty()) return void(++idle_);
  FlushIdle();
  Add(command);
}

std::string Recording::Text() const {
  std::string text = header_;
  if (dropped_)
    text += "# the oldest input did not fit in memory and is left out: this replays from a fresh start\n"
            "# and soon parts from what was played\n";
  for (auto& line : lines_) text += line + "\n";
  // The pending count is written but not reset, so recording can go on after a save.
  if (idle_ > 0) text += "frames " + std::to_string(idle_) + "\n";
  return text;
}

bool Recording::WriteTo(const std::string& path) const {
  std::string error;
  if (Files::WriteAtomically(path, Text(), error)) return true;
  Log::Error("Cannot write the recording " + path + ": " + error);
  return false;
}

}  // namespace engine
