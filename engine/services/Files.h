#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Whole-file reads and atomic replacements in the data folder (or anywhere). Failures come back
// with a text in `error`; nothing throws.
namespace Files {
// Reads at most `maxBytes`; a longer file is a failure.
enum class ReadResult { Ok, NotOpened, Failed };
ReadResult Read(const std::string& path, std::string& out, size_t maxBytes, std::string& error);
// Temp file, fsync, rename, fsync of the folder: a crash leaves the old file or the new one.
// Creates the parent folders.
bool WriteAtomically(const std::string& path, const std::string& data, std::string& error);
// Moves a file aside to "<path>.corrupt-<time>" (a free name); returns the new path, empty on failure.
std::string KeepAside(const std::string& path);
}  // namespace Files

}  // namespace engine
