#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Missing: no such file. NotOpened: there is one, but it cannot be opened as a regular file (no
// access, a folder, a FIFO, a device). Failed: it opened, but reading it failed or it is too large.
enum class FileRead { Ok, Missing, NotOpened, Failed };

// Reads a whole regular file (text or bytes) of at most `maxBytes`. A folder, FIFO or device is
// refused without waiting on it, and nothing past the cap is read. Unless Ok, `why` says what is
// wrong ("no such file", "not a regular file", "larger than 4 MiB", or the system's reason).
FileRead ReadTextFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// "4 MiB", "512 KiB", "100 bytes".
std::string SizeText(size_t bytes);

}  // namespace engine
