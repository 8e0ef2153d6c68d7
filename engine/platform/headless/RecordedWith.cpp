/*
 * Decides whether a recording may be replayed here by comparing its header with the running
 * version and a checksum of the scene folder. SceneChecksum hashes sorted relative names together
 * with file contents, so a renamed, added or edited file alters the result. CheckRecordedWith
 * wants both values to match exactly.
 */
#include "engine/platform/headless/RecordedWith.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/platform/headless/Script.h"
#include "engine/services/Log.h"
#include "engine/services/TextFile.h"

#ifndef ICESTAND_VERSION
#define ICESTAND_VERSION "0"
#endif

namespace engine {

namespace {

// Ends each name and each content in the hash, so name "ab" with content "c" differs from "a" with
// "bc".
const std::string kNul(1, '\0');
constexpr size_t kMostSceneBytes = 64u << 20;

// 64-bit FNV-1a; h carries the running value, so calls can be chained.
uint64_t Fnv(uint64_t h, const std::string& bytes) {
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

std::string GameVersion() { return ICESTAND_VERSION; }

std::string SceneChecksum(const std::string& sceneDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  // An error while walking ends the loop, leaving the hash of the files found so far, or the bare
  // starting value for none.
  for (fs::recursive_directory_iterator it(sceneDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), sceneDir, ec).generic_string());
  // Directory order is unspecified; sorting makes the checksum repeatable.
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  std::string content, why;
  for (auto& name : files) {
    // A file that cannot be read counts as empty, as it always has.
    if (ReadTextFile((fs::path(sceneDir) / name).string(), kMostSceneBytes, content, why) != FileRead::Ok) content.clear();
    h = Fnv(Fnv(Fnv(Fnv(h, name), kNul), content), kNul);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

bool CheckRecordedWith(const ScriptStart& start, const std::string& scriptName, const std::string& sceneDir) {
  // Scripts without a recorded header skip the hashing.
  if (!start.recording()) return true;
  std::string version = GameVersion(), scenes = SceneChecksum(sceneDir);
  if (start.version == version && start.scenes == scenes) return true;
  Log::Error(scriptName + ":" + std::to_string(start.recordedLine) + ": recorded with version " + start.version +
             " and scenes " + start.scenes + ", but this is version " + version + " with scenes " + scenes +
             "; not replayed");
  return false;
}

}  // namespace engine
