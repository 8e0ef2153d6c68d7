#include "engine/platform/headless/RecordedWith.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/headless/Script.h"
#include "engine/services/Log.h"

#ifndef ICESTAND_VERSION
#define ICESTAND_VERSION "0"
#endif

namespace engine {

namespace {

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
  for (fs::recursive_directory_iterator it(sceneDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), sceneDir, ec).generic_string());
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  for (auto& name : files) {
    std::ifstream in(fs::path(sceneDir) / name, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    h = Fnv(Fnv(h, name + '\0'), content + '\0');
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

bool CheckRecordedWith(const ScriptStart& start, const std::string& scriptName, const std::string& sceneDir) {
  if (!start.recording()) return true;
  std::string version = GameVersion(), scenes = SceneChecksum(sceneDir);
  if (start.version == version && start.scenes == scenes) return true;
  Log::Error(scriptName + ":" + std::to_string(start.recordedLine) + ": recorded with version " + start.version +
             " and scenes " + start.scenes + ", but this is version " + version + " with scenes " + scenes +
             "; not replayed");
  return false;
}

}  // namespace engine
