/*
 * Measures how loud a clip sounds as the highest K-weighted level among overlapping 0.4 s windows,
 * in decibels, together with its plain sample peak. Samples pass the filters in order, their
 * squares are stored, and the window then slides over the squares. Measure does this twice, the
 * second time with a 300 Hz high-pass in front that weakens what lies lower.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Dsp.h"

namespace synth {

namespace {

// z1 and z2 carry the past of one signal, so each pass needs fresh filters, fed in sample order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages at this sample rate: a high shelf (+4 dB above ~1.7 kHz, the head's
// effect) and a high-pass near 38 Hz.
Biquad Shelf() {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / kSampleRate);
  const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad HighPass(double f0, double q) {
  const double k = std::tan(kPi * f0 / kSampleRate);
  const double a0 = 1 + k / q + k * k;
  return {1 / a0, -2 / a0, 1 / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

}  // namespace

float MomentaryMax(const std::vector<float>& samples, bool highPass300) {
  Biquad shelf = Shelf(), rlb = HighPass(38.13547087602444, 0.5003270373238773);
  Biquad speaker = HighPass(300, 0.7071067811865476);
  // A clip shorter than a window is measured over its own length.
  const size_t window = std::max<size_t>(1, std::min(samples.size(), size_t(0.4 * kSampleRate)));
  const size_t hop = std::max<size_t>(1, std::min(window, size_t(0.1 * kSampleRate)));
  std::vector<double> squares(samples.size(), 0.0);
  for (size_t i = 0; i < samples.size(); ++i) {
    double x = samples[i];
    if (highPass300) x = speaker.Run(x);
    const double y = rlb.Run(shelf.Run(x));
    squares[i] = y * y;
  }
  double best = 0;
  // An empty clip has no squares while window is 1, so the loop is skipped and best stays 0.
  for (size_t start = 0; start + window <= squares.size(); start += hop) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += squares[i];
    best = std::max(best, sum / double(window));
  }
  // Silence has no finite level in decibels; minus infinity stands for it.
  if (best <= 0) return -std::numeric_limits<float>::infinity();
  return float(-0.691 + 10 * std::log10(best));
}

Loudness Measure(const std::vector<float>& samples) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return {MomentaryMax(samples, false), MomentaryMax(samples, true), peak};
}

}  // namespace synth
