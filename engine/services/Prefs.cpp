#include "engine/services/Prefs.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/services/Files.h"
#include "engine/services/JsonText.h"
#include "engine/services/Log.h"
#include "engine/services/TextFile.h"
#include "engine/services/Trace.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// A preference file is a few lines; anything larger is not one we wrote.
constexpr size_t kMaxPrefsBytes = 1u << 20;

// Digits beyond even 64 bits arrive as a float; they are still a whole number, only too large.
bool IsWholeNumber(const nlohmann::json& value) {
  if (value.is_number_integer()) return true;
  if (!value.is_number_float()) return false;
  double d = value.get<double>();
  return std::isfinite(d) && d == std::trunc(d);
}
}  // namespace

Prefs& Prefs::Get() {
  static Prefs prefs;
  return prefs;
}

// A free name beside the file for a damaged copy: <file>.corrupt-<time>[-n].
std::string Prefs::KeepAside() const {
  std::string stamp = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
  std::string aside = stamp;
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n) aside = stamp + "-" + std::to_string(n);
  return aside;
}

void Prefs::Open(const std::string& path) {
  path_ = path;
  detached_ = false;
  values_.clear();
  if (path.empty()) return;
  std::string text, why;
  FileRead read = ReadTextFile(path, kMaxPrefsBytes, text, why);
  if (read == FileRead::Missing) return;
  if (read != FileRead::Ok) {
    detached_ = true;
    Log::Error("Preference file " + path + " cannot be read (" + why +
               "); left as it is, preferences kept in memory for this run");
    return;
  }

  nlohmann::json doc;
  std::string damage, outOfRange;
  std::map<std::string, int> good;
  if (ParseJson(text, doc, damage) && !doc.is_object()) damage = "expected an object of whole numbers {\"key\": 1, ...}";
  if (damage.empty()) {
    for (auto& [key, value] : doc.items()) {
      int n = 0;
      if (JsonToInt(value, n)) {
        good[key] = n;
      } else if (IsWholeNumber(value)) {
        outOfRange += (outOfRange.empty() ? "" : ", ") + Printable(key);
      } else {
        damage = "/" + Printable(key) + ": expected a whole number, got " + Excerpt(value);
        break;
      }
    }
  }

  if (damage.empty() && outOfRange.empty()) {
    values_ = std::move(good);
    return;
  }
  std::string aside = KeepAside();
  std::error_code ec;
  if (damage.empty()) {
    // Only some keys are bad: the rest stay in use, and a copy of the file shows what was there.
    values_ = std::move(good);
    fs::copy_file(path, aside, ec);
    Log::Error("Preference file " + path + ": values outside the int range ignored for " + outOfRange +
               (ec ? "; could not copy the file aside (" + ec.message() + ")" : "; a copy is kept as " + aside));
    return;
  }
  fs::rename(path, aside, ec);
  if (ec) {
    // The damaged file stays where it is, and nothing this run writes goes over it.
    detached_ = true;
    Log::Error("Preference file " + path + " is damaged (" + damage + "); could not keep it aside (" + ec.message() +
               "), so it is left as it is and preferences are kept in memory for this run");
    return;
  }
  Log::Error("Preference file " + path + " is damaged (" + damage + "); kept as " + aside + ", starting empty");
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

bool Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Trace::Emit({{"ev", "pref"}, {"key", key}, {"value", value}});
  return Write();
}

bool Prefs::DeleteKey(const std::string& key) { return values_.erase(key) ? Write() : !detached_; }

bool Prefs::Clear() {
  values_.clear();
  return Write();
}

// Written atomically: a crash at any point leaves the old or the new file.
bool Prefs::Write() const {
  if (path_.empty()) return true;
  if (detached_) return false;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string data = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  if (Files::WriteAtomically(path_, data, error)) return true;
  Log::Error("Cannot save preference file " + path_ + ": " + error);
  return false;
}

}  // namespace engine
