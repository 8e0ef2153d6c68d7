#pragma once
#include <functional>
#include <map>
#include <string>

namespace engine {

// The app's contact with its platform: build settings, links, quitting, screen.
namespace App {
// Build settings by name with a default; the runner's settings file overrides them.
std::string Setting(const std::string& key, const std::string& fallback = "");
void OverrideSetting(const std::string& key, const std::string& value);
void ClearSettingOverrides();
const std::map<std::string, std::string>& SettingOverrides();  // every override in force
// Settings read by name rather than a component's field, with the kind of value each takes, so
// that a settings file can be checked before it is used (declared where they are read).
enum class SettingKind { Text, Number, Bool };
bool DeclareSetting(const std::string& key, SettingKind kind);
const SettingKind* DeclaredSetting(const std::string& key);  // none: not declared

std::string identifier();  // the app's own identifier (setting "appIdentifier")
void OpenURL(const std::string& url);
void Quit();
bool quitRequested();
void SetScreenSleep(bool allowed);
bool screenSleepAllowed();
// Platform backends route links to the browser; the headless default records them only.
void SetUrlOpener(void (*opener)(const std::string&));
// Writes out the input the window or the page keeps of this session (a hidden control asks);
// nothing where no one keeps it (headless runs, replays).
void SaveSessionInput();
void SetSessionSaver(std::function<void()> saver);
// The folder for persistent data (XDG data home on desktop).
std::string DataFolder();

// How the screen is held. The setting "screenOrientation" (a member's name) fixes it; otherwise
// it follows the screen's shape (taller than wide: upright portrait).
enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
Orientation orientation();

// Whether the app with this store identifier is installed: one of the comma-separated identifiers
// of the build setting `listSetting` (the desktop and the page have no package manager to ask).
bool IsAppInstalled(const std::string& identifier, const std::string& listSetting);
}  // namespace App

}  // namespace engine
