/*
 * Runs generated sine tones through the peak limiter and checks the samples that come out. Loud
 * input must stay under the ceiling, quiet input must come out only delayed and scaled, and
 * cutting the stream into blocks must not change the result. Process works in place, so each test
 * keeps or copies its input first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/media/PeakLimiter.h"

namespace {

constexpr int kRate = 44100;

std::vector<float> Tone(float amplitude, float seconds, int channels) {
  std::vector<float> s(size_t(seconds * kRate) * size_t(channels));
  // The integer division gives all channels of one frame the same phase.
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(float(i / size_t(channels)) * 0.05f);
  return s;
}

float Peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

TEST(PeakLimiter, HoldsEveryPeakUnderTheCeilingAndLetsQuietSoundThroughUnchanged) {
  struct Case {
    float amplitude, makeup;
    bool limited;
  };
  // 0.4 x 2 = 0.8 stays below 0.89, so only the makeup gain applies; 0.9 x 2 = 1.8 has to be
  // limited.
  for (Case c : {Case{0.3f, 1, false}, Case{0.4f, 2, false}, Case{1.5f, 1, true}, Case{0.9f, 2, true}}) {
    SCOPED_TRACE(c.amplitude * c.makeup);
    engine::PeakLimiter limiter(kRate, 2, 0.89f, c.makeup);
    const std::vector<float> in = Tone(c.amplitude, 0.5f, 2);
    std::vector<float> out = in;
    limiter.Process(out.data(), out.size() / 2);
    EXPECT_LE(Peak(out), 0.89f + 1e-6f);
    if (!c.limited) {
      // Latency counts frames, while the buffer interleaves two channels.
      const size_t lag = limiter.latency() * 2;
      // The odd stride of 97 makes the check alternate between both channels.
      for (size_t i = lag; i < out.size(); i += 97) ASSERT_NEAR(out[i], in[i - lag] * c.makeup, 1e-5f) << i;
    }
  }
}

TEST(PeakLimiter, GivesTheSameOutputWhateverTheBlockSize) {
  std::vector<float> burst = Tone(0.2f, 0.3f, 1);
  // Lifts the tone from 0.2 to 1.6, well over the ceiling.
  for (size_t i = 4000; i < 4400; ++i) burst[i] *= 8;  // a sudden loud moment
  engine::PeakLimiter whole(kRate, 1, 0.89f), blocks(kRate, 1, 0.89f);
  std::vector<float> a = burst, b = burst;
  whole.Process(a.data(), a.size());
  // 13230 samples leave a last block of 243, so the state must carry over between calls of unequal
  // length.
  for (size_t at = 0; at < b.size(); at += 333) blocks.Process(b.data() + at, std::min<size_t>(333, b.size() - at));
  EXPECT_EQ(a, b);
  EXPECT_LE(Peak(a), 0.89f + 1e-6f);
}

}  // namespace
