/*
 * Replaces files through a temporary neighbour and moves damaged ones out of the way. Both
 * functions report failure by their return value.
 */
#include "engine/services/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace Files {

bool WriteAtomically(const std::string& path, const std::string& data, std::string& error) {
  std::error_code ec;
  fs::path target(path);
  // create_directories also returns false when the folder already exists, so only a set error code
  // means failure.
  if (target.has_parent_path() && !fs::create_directories(target.parent_path(), ec) && ec) {
    error = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  // Beside the target, because rename cannot cross file systems.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + tmp + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  // write may take only part of the data, so the loop continues from the bytes done.
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk.
      error = "cannot write " + tmp + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on incomplete
  // contents. errno is saved because close may change it.
  bool synced = ::fsync(fd) == 0;
  int syncError = errno;
  ::close(fd);
  if (!synced || ::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(synced ? errno : syncError);
    ::unlink(tmp.c_str());
    return false;
  }
  std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::string KeepAside(const std::string& path) {
  std::error_code ec;
  std::string stamp = std::to_string(std::time(nullptr));
  std::string aside = path + ".corrupt-" + stamp;
  // A second file kept in the same second gets a suffix: "a.corrupt-100", then "a.corrupt-100-1".
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  return ec ? std::string() : aside;
}

}  // namespace Files

}  // namespace engine
