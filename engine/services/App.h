#pragma once
#include <string>

namespace engine {

// The app's contact with its platform: build settings, links, quitting, screen.
namespace App {
// Build settings by name with a default; the runner's settings file overrides them.
std::string Setting(const std::string& key, const std::string& fallback = "");
void OverrideSetting(const std::string& key, const std::string& value);
void ClearSettingOverrides();

std::string identifier();  // the app's own identifier (setting "appIdentifier")
void OpenURL(const std::string& url);
void Quit();
bool quitRequested();
void SetScreenSleep(bool allowed);
bool screenSleepAllowed();
// Platform backends route links to the browser; the headless default records them only.
void SetUrlOpener(void (*opener)(const std::string&));
// The folder for persistent data (XDG data home on desktop).
std::string DataFolder();
}  // namespace App

}  // namespace engine
