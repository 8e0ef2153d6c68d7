#pragma once
// A look-ahead peak limiter for interleaved float audio: gain comes down before a peak arrives
// and recovers slowly after it, so no output sample exceeds the ceiling and quiet passages pass
// unchanged (delayed by the look-ahead). Channels share one gain, keeping the stereo image.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

class PeakLimiter {
 public:
  // `makeup` multiplies the input first (to win back headroom given to the mix before it).
  PeakLimiter(int sampleRate, int channels, float ceiling, float makeup = 1, float lookaheadSeconds = 0.002f,
              float releaseSeconds = 0.08f);

  // Processes `frames` frames in place; the output lags the input by latency() frames.
  void Process(float* interleaved, size_t frames);
  // The frames still held in the look-ahead, processed as if silence followed.
  std::vector<float> Flush();
  size_t latency() const { return lookahead_; }

 private:
  float Need(const float* frame) const;

  int channels_;
  float ceiling_, makeup_, attack_, release_;
  size_t lookahead_;
  std::vector<float> delay_;  // lookahead_ frames, a ring
  std::vector<float> needs_;  // the gain each delayed frame needs, same ring
  size_t head_ = 0;
  std::deque<std::pair<size_t, float>> minima_;  // (frame number, need), increasing needs
  size_t frame_ = 0;
  float gain_ = 1;
};

}  // namespace engine
