/*
 * Simulates particles on the CPU: Update ages and moves the live ones, drops the expired, then
 * adds new ones while emission is on. Play resets the clock and the carried fraction and fires the
 * burst at once. Stop, or reaching the duration, ends only emission, so particles already out keep
 * moving until their life is over.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/services/Random.h"
#include "engine/services/Trace.h"

namespace engine {

ICE_REGISTER(ParticleSystem)

namespace {
constexpr size_t kMaxParticles = 2000;
constexpr float kCarrySlack = 1e-4f;  // so float drift never drops a due particle
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("label", &ParticleSystem::label).Field("sprite", &ParticleSystem::sprite)
      .Field("playOnAwake", &ParticleSystem::playOnAwake).Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration).Field("burst", &ParticleSystem::burst)
      .Field("rate", &ParticleSystem::rate).Field("lifetime", &ParticleSystem::startLifetime)
      .Field("speed", &ParticleSystem::speed).Field("spreadDegrees", &ParticleSystem::spreadDegrees)
      .Field("directionDegrees", &ParticleSystem::directionDegrees).Field("gravity", &ParticleSystem::gravity)
      .Field("startSize", &ParticleSystem::startSize).Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor).Field("endColor", &ParticleSystem::endColor)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Op("Play", &ParticleSystem::Play).Op("Stop", &ParticleSystem::Stop);
}

namespace {
nlohmann::json Event(const ParticleSystem& p, const char* act) {
  Vec3 at = p.gameObject()->position();
  return {{"ev", "particle"}, {"act", act}, {"name", p.label.empty() ? p.gameObject()->name : p.label},
          {"x", at.x}, {"y", at.y}};
}
}  // namespace

void ParticleSystem::Play() {
  emitting_ = true;
  played_ = true;
  elapsed_ = 0;
  carry_ = 0;
  Emit(burst);
  Trace::Emit(Event(*this, "play"));
}

void ParticleSystem::Stop() {
  if (!emitting_) return;
  emitting_ = false;
  Trace::Emit(Event(*this, "stop"));
}

// Like its namesake elsewhere, a system set to play on awake starts each time it is shown.
void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  float dt = World::Get().deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this frame's gravity already affects this frame's move.
    p.vel.y -= gravity * dt;
    p.pos = p.pos + p.vel * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  if (!emitting_) return;
  elapsed_ += dt;
  if (!looping && elapsed_ >= duration) {
    // This end sends no stop event, and a later Stop returns early because emitting_ is already
    // false.
    emitting_ = false;  // ran its course; live particles fade out
    return;
  }
  carry_ += rate * dt;
  // The fraction is kept for later frames: rate 30 with dt 0.05 gives 1.5, so one particle leaves
  // and 0.5 stays; the next frame reaches 2.0 and emits two.
  int n = static_cast<int>(carry_ + kCarrySlack);
  carry_ -= n;
  Emit(n);
}

void ParticleSystem::Emit(int n) {
  Vec2 origin = gameObject()->position().xy();
  // At the cap the rest of the request is dropped, not postponed.
  for (int i = 0; i < n && particles_.size() < kMaxParticles; ++i) {
    // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to 120
    // degrees.
    float angle = (directionDegrees + Random::Range(-spreadDegrees / 2, spreadDegrees / 2)) * kDegToRad;
    Particle p;
    p.pos = origin;
    p.vel = Vec2{std::cos(angle), std::sin(angle)} * speed;
    p.life = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
  }
}

}  // namespace engine
