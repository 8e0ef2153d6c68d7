/*
 * Reads a file through a POSIX descriptor into a local string, which is moved to the caller only
 * at end of file, so `out` stays untouched unless the result is Ok.
 */
#include "engine/services/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace engine {

// Only exact multiples are shortened: 2048 gives "2 KiB", 1536 gives "1536 bytes".
std::string SizeText(size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileRead ReadTextFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
  // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting for one.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    bool missing = errno == ENOENT;
    why = missing ? "no such file" : std::strerror(errno);
    return missing ? FileRead::Missing : FileRead::NotOpened;
  }
  // Asked of the open descriptor, not the path, so the file checked is the one read.
  struct stat st {};
  bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    why = known ? "not a regular file" : std::strerror(errno);
    ::close(fd);
    return FileRead::NotOpened;
  }
  FileRead result = FileRead::Failed;
  // An early refusal only; the loop enforces the cap again, since a file can grow after this.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) why = "larger than " + SizeText(maxBytes);
  else {
    std::string text;
    size_t done = 0;
    for (;;) {
      if (done == text.size()) {  // full: grow, up to one byte past the cap
        if (done > maxBytes) {
          why = "larger than " + SizeText(maxBytes);
          break;
        }
        // The spare byte lets end of file show without growing: 100 bytes fill 100 of 101, and the
        // next read returns 0. At a cap of 100, a filled 101st byte proves the file too large.
        text.resize(std::min(std::max(static_cast<size_t>(st.st_size) + 1, done * 2), maxBytes + 1));
      }
      ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) {
        text.resize(done);
        out = std::move(text);
        result = FileRead::Ok;
        break;
      }
      done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace engine
