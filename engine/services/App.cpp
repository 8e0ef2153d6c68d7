/*
 * Holds the app's settings, quit and sleep flags, and the hooks a platform backend plugs in.
 * Setting looks in one map of overrides and otherwise returns the caller's fallback; identifier,
 * orientation and IsAppInstalled all read through it. Declarations of setting kinds sit in a
 * separate map, filled during static initialisation.
 */
#include "engine/services/App.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/services/Screen.h"
#include "engine/services/Log.h"
#include "engine/services/Trace.h"

namespace engine {

namespace {
struct AppState {
  std::map<std::string, std::string> overrides;
  bool quit = false;
  bool sleepAllowed = true;
  void (*opener)(const std::string&) = nullptr;
  std::function<void()> sessionSaver;
};
AppState& A() {
  static AppState s;
  return s;
}
}  // namespace

namespace App {
std::string Setting(const std::string& key, const std::string& fallback) {
  auto it = A().overrides.find(key);
  // An override that is an empty string still wins over the fallback.
  return it == A().overrides.end() ? fallback : it->second;
}
void OverrideSetting(const std::string& key, const std::string& value) { A().overrides[key] = value; }
const std::map<std::string, std::string>& SettingOverrides() { return A().overrides; }

namespace {
std::map<std::string, SettingKind>& Declared() {
  // A function-local static, so the map exists when a declaration in static initialisation first
  // needs it.
  static std::map<std::string, SettingKind> d;
  return d;
}
}  // namespace
bool DeclareSetting(const std::string& key, SettingKind kind) {
  Declared()[key] = kind;
  return true;
}
const SettingKind* DeclaredSetting(const std::string& key) {
  auto it = Declared().find(key);
  return it == Declared().end() ? nullptr : &it->second;
}
// Also resets the quit and sleep flags, but keeps the URL opener, the session saver and the
// declarations.
void ClearSettingOverrides() {
  A().overrides.clear();
  A().quit = false;
  A().sleepAllowed = true;
}

// Initialising this constant is what runs the declarations; DeclareSetting returns true, so the &&
// chain reaches the second.
[[maybe_unused]] const bool kAppSettingsDeclared =
    DeclareSetting("appIdentifier", SettingKind::Text) && DeclareSetting("screenOrientation", SettingKind::Text);

std::string identifier() { return Setting("appIdentifier", "com.icestand.game"); }

void OpenURL(const std::string& url) {
  Trace::Emit({{"ev", "url"}, {"url", url}});
  if (A().opener) A().opener(url);
}
void Quit() {
  // Repeated calls trace the quit once, until ClearSettingOverrides resets the flag.
  if (!A().quit) Trace::Emit({{"ev", "quit"}});
  A().quit = true;
}
bool quitRequested() { return A().quit; }
void SetScreenSleep(bool allowed) { A().sleepAllowed = allowed; }
bool screenSleepAllowed() { return A().sleepAllowed; }
void SetUrlOpener(void (*opener)(const std::string&)) { A().opener = opener; }

void SaveSessionInput() {
  if (A().sessionSaver) A().sessionSaver();
}
void SetSessionSaver(std::function<void()> saver) { A().sessionSaver = std::move(saver); }

std::string DataFolder() {
  // Used as given, without the "/icestand" suffix. A variable set to an empty string counts as
  // unset. With only HOME=/home/a the result is /home/a/.local/share/icestand.
  if (const char* dir = std::getenv("ICESTAND_DATA_DIR"); dir && *dir) return dir;
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
  else base = "/tmp";
  return base + "/icestand";
}

Orientation orientation() {
  std::string fixed = Setting("screenOrientation");
  if (fixed == "Portrait") return Orientation::Portrait;
  if (fixed == "PortraitUpsideDown") return Orientation::PortraitUpsideDown;
  if (fixed == "LandscapeLeft") return Orientation::LandscapeLeft;
  if (fixed == "LandscapeRight") return Orientation::LandscapeRight;
  // Any other setting text, including a different letter case, ends up here; a square screen
  // counts as portrait.
  return Screen::height() >= Screen::width() ? Orientation::Portrait : Orientation::LandscapeLeft;
}

bool IsAppInstalled(const std::string& identifier, const std::string& listSetting) {
  std::stringstream list(Setting(listSetting));
  for (std::string item; std::getline(list, item, ',');) {
    size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
    // Items match whole and case-sensitively after spaces and tabs are trimmed: "a.b, c.d"
    // contains "c.d". A blank item is skipped.
    if (a != std::string::npos && item.substr(a, b - a + 1) == identifier) return true;
  }
  return false;
}
}  // namespace App

}  // namespace engine
