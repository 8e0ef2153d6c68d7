#pragma once
#include <string>

#include "engine/services/App.h"

namespace icestand {

inline const bool kLinkSettingsDeclared = engine::App::DeclareSetting("privacyPolicyUrl", engine::App::SettingKind::Text) &&
                                          engine::App::DeclareSetting("moreGamesUrl", engine::App::SettingKind::Text) &&
                                          engine::App::DeclareSetting("rateUsUrl", engine::App::SettingKind::Text);

// The outbound pages shared by the main menu and the settings panel. The addresses are build
// settings (the runner's settings file overrides them); the defaults are placeholders.
inline std::string PrivacyPolicyUrl() {
  return engine::App::Setting("privacyPolicyUrl", "https://pelmora.example/privacy-policy");
}
inline std::string MoreGamesUrl() {
  return engine::App::Setting("moreGamesUrl", "https://play.google.com/store/apps/developer?id=Pelmora");
}
// The store's app-details address followed directly by the app's own identifier.
inline std::string RateUsUrl() {
  return engine::App::Setting("rateUsUrl", "https://play.google.com/store/apps/details?id=") +
         engine::App::identifier();
}

}  // namespace icestand
