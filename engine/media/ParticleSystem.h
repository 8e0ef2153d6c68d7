#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct Sprite;

// A simple CPU emitter. Play restarts emission (a burst, then `rate` per second for
// `duration`, or for ever when looping); Stop stops emitting and lets live particles fade out.
class ParticleSystem : public Component {
  ICE_COMPONENT(ParticleSystem, Component)
 public:
  std::string label;  // trace name (the cue registry sets it)
  const Sprite* sprite = nullptr;
  bool playOnAwake = false;
  bool looping = false;
  float duration = 1;
  int burst = 20;
  float rate = 0;
  float startLifetime = 1;  // seconds a particle lives (not `lifetime`, which would hide Component::lifetime())
  float speed = 2;
  float spreadDegrees = 360;
  float directionDegrees = 90;
  float gravity = 0;
  float startSize = 0.2f, endSize = 0.05f;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  int sortingOrder = 50;

  struct Particle { Vec2 pos, vel; float age = 0, life = 1; };
  void Play();
  void Stop();
  bool isPlaying() const { return emitting_; }
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  void OnEnable() override;
  void Update() override;

  static void Reflect(TypeBuilder<ParticleSystem>& t);

 private:
  void Emit(int n);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool played_ = false;
  float elapsed_ = 0, carry_ = 0;
};

}  // namespace engine
