#pragma once
// Building blocks for the sound recipes: a clip buffer, oscillators, noise, filters, envelopes.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Wav.h"

namespace synth {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// Deterministic noise source (xorshift32), independent of the standard library's engines.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 1u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float Uniform() { return float(Next() >> 8) / float(1u << 24); }  // [0, 1)
  float Bipolar() { return Uniform() * 2 - 1; }                      // [-1, 1)

 private:
  uint32_t state_;
};

// A mono clip being built, sample rate kSampleRate.
class Clip {
 public:
  explicit Clip(float seconds) : s_(size_t(seconds * kSampleRate), 0.0f) {}
  size_t size() const { return s_.size(); }
  float seconds() const { return float(s_.size()) / kSampleRate; }
  float& operator[](size_t i) { return s_[i]; }
  // Adds `other` starting at time `at`; with `wrap`, what runs past the end continues at the start
  // (so a loop stays seamless).
  void Mix(const std::vector<float>& other, float at, float gain = 1, bool wrap = false);
  void Mix(const Clip& other, float at, float gain = 1, bool wrap = false) { Mix(other.s_, at, gain, wrap); }
  // Short raised-cosine fades at both ends so the clip starts and ends at silence.
  void Fades(float inSeconds = 0.004f, float outSeconds = 0.02f);
  // Scales to the given peak (1 = full scale).
  void Normalize(float peak);
  void Gain(float g) {
    for (float& v : s_) v *= g;
  }
  const std::vector<float>& samples() const { return s_; }

 private:
  std::vector<float> s_;
};

inline float Sine(float phase) { return std::sin(kTwoPi * phase); }
inline float Tri(float phase) {
  const float p = phase - std::floor(phase);
  return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
}
inline float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Phase accumulator for swept oscillators.
struct Phase {
  float p = 0;
  float Step(float hz) {
    const float cur = p;
    p += hz / kSampleRate;
    p -= std::floor(p);
    return cur;
  }
};

// Soft saw: a sum of the first harmonics, no aliasing and not harsh.
float SoftSaw(float phase, int harmonics = 8);

// Envelope shapes over t seconds.
inline float Attack(float t, float a) { return a <= 0 ? 1 : (t < a ? t / a : 1); }
inline float Decay(float t, float tau) { return std::exp(-t / tau); }
float Adsr(float t, float length, float a, float d, float s, float r);

// One-pole filters.
struct LowPass1 {
  float y = 0;
  float Run(float x, float hz) {
    const float k = 1 - std::exp(-kTwoPi * hz / kSampleRate);
    y += k * (x - y);
    return y;
  }
};
struct HighPass1 {
  LowPass1 lp;
  float Run(float x, float hz) { return x - lp.Run(x, hz); }
};

// State-variable filter (trapezoidal, stable at any cutoff); cutoff may change every sample.
struct Svf {
  float ic1 = 0, ic2 = 0;
  // Returns {low, band, high} for input x.
  struct Out {
    float low, band, high;
  };
  Out Run(float x, float hz, float q);
};

}  // namespace synth
