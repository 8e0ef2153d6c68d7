#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Host.h"
#include "engine/services/Log.h"

// What every fuzz target shares: a quiet log, the engine's passes and a scratch folder of this
// process's own, for readers that take a path.
namespace fuzz {

inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    engine::Log::SetEchoToStderr(false);
    engine::InstallEnginePasses();
    std::string pattern = (std::filesystem::temp_directory_path() / "icestand-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    // Removed at exit through a name that outlives `dir` (statics die before earlier atexit calls).
    static const std::string* made = new std::string(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*made, ec);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// Replaces the folder's content with one file holding the input; returns its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  for (auto& entry : std::filesystem::directory_iterator(Scratch())) std::filesystem::remove_all(entry.path());
  std::string path = (Scratch() / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
