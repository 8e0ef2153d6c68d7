/*
 * Mixes, fades and scales sample buffers and computes the oscillator, envelope and filter values
 * that fill them. Clip's methods change its samples in place, so fades and peak scaling belong
 * after the last Mix. The free functions keep no state, while Svf carries two values from one
 * sample to the next and needs one instance per signal, fed in order.
 */
#include "Dsp.h"

#include <algorithm>

namespace synth {

void Clip::Mix(const std::vector<float>& other, float at, float gain, bool wrap) {
  const long start = std::lround(at * kSampleRate);
  const long n = long(s_.size());
  for (size_t i = 0; i < other.size(); ++i) {
    long j = start + long(i);
    if (wrap) {
      // The remainder keeps the sign of j in C++: with n = 10, j = -3 stays -3 and then becomes 7.
      j %= n;
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    s_[size_t(j)] += gain * other[i];
  }
}

void Clip::Fades(float inSeconds, float outSeconds) {
  const size_t in = std::min(s_.size(), size_t(inSeconds * kSampleRate));
  const size_t out = std::min(s_.size(), size_t(outSeconds * kSampleRate));
  for (size_t i = 0; i < in; ++i) s_[i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(in));
  for (size_t i = 0; i < out; ++i) s_[s_.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(out));
}

void Clip::Normalize(float peak) {
  float m = 0;
  for (float v : s_) m = std::max(m, std::fabs(v));
  if (m > 0) Gain(peak / m);
}

float SoftSaw(float phase, int harmonics) {
  float v = 0;
  for (int k = 1; k <= harmonics; ++k) v += Sine(phase * float(k)) / float(k);
  return v * 0.55f;
}

float Adsr(float t, float length, float a, float d, float s, float r) {
  if (t < 0) return 0;
  float level;
  if (t < a) {
    level = t / a;
  } else if (t < a + d) {
    level = 1 - (1 - s) * (t - a) / d;
  } else {
    level = s;
  }
  // With length 0.2 and r 0.08, t = 0.24 halves the level and t = 0.28 brings it to 0.
  if (t > length) level *= std::max(0.0f, 1 - (t - length) / r);
  return level;
}

Svf::Out Svf::Run(float x, float hz, float q) {
  // The upper clamp keeps the tangent's argument below pi/2, where it would blow up.
  const float g = std::tan(kPi * std::clamp(hz, 10.0f, 0.45f * kSampleRate) / kSampleRate);
  const float k = 1 / std::max(q, 0.5f);
  const float a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
  const float v3 = x - ic2;
  const float v1 = a1 * ic1 + a2 * v3;
  const float v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2 * v1 - ic1;
  ic2 = 2 * v2 - ic2;
  return {v2, v1, x - k * v1 - v2};
}

}  // namespace synth
