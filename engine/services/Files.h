#pragma once
#include <string>

namespace engine {

// Atomic replacements in the data folder (or anywhere); reads are ReadTextFile (TextFile.h).
// Failures come back with a text in `error`; nothing throws.
namespace Files {
// Temp file, fsync, rename, fsync of the folder: a crash leaves the old file or the new one.
// Creates the parent folders.
bool WriteAtomically(const std::string& path, const std::string& data, std::string& error);
// Moves a file aside to "<path>.corrupt-<time>" (a free name); returns the new path, empty on failure.
std::string KeepAside(const std::string& path);
}  // namespace Files

}  // namespace engine
