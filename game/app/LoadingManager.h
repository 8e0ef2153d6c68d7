#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace icestand {

// The loading screen: fills `slider` in two 2.5 s halves, then loads `sceneName`.
// To change scene: set LoadingManager::sceneName, then World::Get().LoadScene("Loading").
class LoadingManager : public engine::Component {
  ICE_COMPONENT(LoadingManager, engine::Component)
 public:
  engine::Ref<engine::Image> slider;
  static inline std::string sceneName = "mainMenu";
  static inline bool notFirstLoading = false;
  // How many times the ad hook has run in this process (read by checks).
  static inline int adHookCalls = 0;

  void Start() override;

  static void Reflect(engine::TypeBuilder<LoadingManager>& t) { t.Field("slider", &LoadingManager::slider); }

 private:
  void FirstHalfDone();
  void ShowAd();
};

}  // namespace icestand
