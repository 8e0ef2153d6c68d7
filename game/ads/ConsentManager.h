#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace icestand {

// The age consent dialog's controller: an age slider with a live label, a continue button enabled
// only for a positive age, and the facade's privacy-policy and terms-of-use links. Confirming hands
// the age to the facade, which then starts ads, and hides the dialog.
class ConsentManager : public engine::Component {
  ICE_COMPONENT(ConsentManager, engine::Component)
 public:
  int _userAge = 0;
  engine::Ref<engine::Text> ageCounter;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::Object> consentDialogue;

  void OnSliderValueChange(float value);
  void OnConsentButtonPressed();
  void OnPrivacyPolicyButtonClicked();
  void OnTermsOfUserButtonClicked();

  // "{0} Year(s) old" with the value in shortest general notation (12, 12.5).
  static std::string AgeLabel(float value);

  static void Reflect(engine::TypeBuilder<ConsentManager>& t) {
    t.Field("_userAge", &ConsentManager::_userAge)
        .Field("ageCounter", &ConsentManager::ageCounter)
        .Field("continueButton", &ConsentManager::continueButton)
        .Field("consentDialogue", &ConsentManager::consentDialogue)
        .Op("OnSliderValueChange", &ConsentManager::OnSliderValueChange)
        .Op("OnConsentButtonPressed", &ConsentManager::OnConsentButtonPressed)
        .Op("OnPrivacyPolicyButtonClicked", &ConsentManager::OnPrivacyPolicyButtonClicked)
        .Op("OnTermsOfUserButtonClicked", &ConsentManager::OnTermsOfUserButtonClicked);
  }
};

}  // namespace icestand
