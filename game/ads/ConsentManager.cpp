#include "game/ads/ConsentManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/services/App.h"
#include "game/ads/AdsManager.h"

namespace icestand {

ICE_REGISTER(ConsentManager)

std::string ConsentManager::AgeLabel(float value) {
  // The fewest significant digits that read back as the same float, written out in full
  // (10 as "10", not "1e+01") wherever that is possible.
  char digits[32] = "0";
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(digits, nullptr) == value && !std::strchr(digits, 'e')) break;
  }
  return std::string(digits) + " Year(s) old";
}

void ConsentManager::OnSliderValueChange(float value) {
  ageCounter->text = AgeLabel(value);
  // Toward zero, kept inside the integer range whatever value arrives.
  _userAge = std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(std::trunc(value), INT_MIN, INT_MAX));
  continueButton->interactable = value > 0;
}

void ConsentManager::OnConsentButtonPressed() {
  AdsManager::Instance->OnConsentUser(true, _userAge);
  consentDialogue->SetActive(false);
}

void ConsentManager::OnPrivacyPolicyButtonClicked() { engine::App::OpenURL(AdsManager::Instance->privacyPolicyLink); }

void ConsentManager::OnTermsOfUserButtonClicked() { engine::App::OpenURL(AdsManager::Instance->termOfUseLink); }

}  // namespace icestand
