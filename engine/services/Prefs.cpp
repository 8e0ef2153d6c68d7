#include "engine/services/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/services/App.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

namespace engine {

namespace fs = std::filesystem;

Prefs& Prefs::Get() {
  static Prefs prefs = [] {
    Prefs p;
    p.Open(App::DataFolder() + "/prefs.json");
    return p;
  }();
  return prefs;
}

void Prefs::Open(const std::string& path) {
  path_ = path;
  values_.clear();
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  bool ok = static_cast<bool>(in) || in.eof();
  std::map<std::string, int> read;
  if (ok) {
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    ok = j.is_object();
    if (ok)
      for (auto& [k, v] : j.items()) {
        if (!v.is_number_integer()) {
          ok = false;
          break;
        }
        read[k] = v.get<int>();
      }
  }
  if (ok) {
    values_ = std::move(read);
    return;
  }
  // Keep the unreadable file for inspection and start empty.
  std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  Log::Error("Preference file " + path + " is unreadable; kept as " + aside + ", starting empty");
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Trace::Emit({{"ev", "pref"}, {"key", key}, {"value", value}});
  Write();
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Write();
}

void Prefs::Clear() {
  values_.clear();
  Write();
}

// Temp file, fsync, rename, fsync of the folder: a crash at any point leaves the old or the new file.
void Prefs::Write() const {
  if (path_.empty()) return;
  std::error_code ec;
  fs::path target(path_);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string data = j.dump(1) + "\n";
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Cannot write preference file " + tmp + ": " + std::strerror(errno));
    return;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Log::Error("Cannot write preference file " + tmp + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return;
    }
    done += static_cast<size_t>(n);
  }
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || ::rename(tmp.c_str(), path_.c_str()) != 0) {
    Log::Error("Cannot replace preference file " + path_ + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return;
  }
  std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace engine
