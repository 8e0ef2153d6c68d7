#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, on its main camera: the master output. While the loaded scenes hold
// listeners and none is enabled, every audio player is silent (they keep playing unheard);
// enabling one brings the sound back. With no listener at all, sound is heard as before.
class AudioListener : public Component {
  ICE_COMPONENT(AudioListener, Component)
 public:
  static bool audible();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<AudioListener>&) {}

 private:
  static void Apply();
  bool counted_ = false, enabled_ = false;
};

}  // namespace engine
