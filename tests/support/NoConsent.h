#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The shipped splash asks for the player's age before any ad starts. Runs that test the game's
// own screens leave that dialog out, so no ad ever starts in them (ads wait for a consent nobody
// gives); runs about ads or the dialog pass their own settings.
inline std::string WithoutConsentDialog(const std::string& settingsJson = "") {
  nlohmann::json settings = settingsJson.empty() ? nlohmann::json::object() : nlohmann::json::parse(settingsJson);
  if (!settings.contains("AdsManager.consentDialogue")) settings["AdsManager.consentDialogue"] = "null";
  return settings.dump();
}
