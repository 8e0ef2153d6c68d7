#include "engine/media/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

PeakLimiter::PeakLimiter(int sampleRate, int channels, float ceiling, float makeup, float lookaheadSeconds,
                         float releaseSeconds)
    : channels_(std::max(1, channels)),
      ceiling_(ceiling),
      makeup_(makeup),
      attack_(0),
      release_(1 - std::exp(-1.0f / (std::max(1e-4f, releaseSeconds) * float(sampleRate)))),
      lookahead_(std::max<size_t>(1, size_t(lookaheadSeconds * float(sampleRate)))),
      delay_(lookahead_ * size_t(channels_), 0.0f),
      needs_(lookahead_, 1.0f) {
  attack_ = 1 - std::exp(-5.0f / float(lookahead_));  // most of the way down within the look-ahead
}

float PeakLimiter::Need(const float* frame) const {
  float m = 0;
  for (int c = 0; c < channels_; ++c) m = std::max(m, std::fabs(frame[c]));
  return m > ceiling_ ? ceiling_ / m : 1.0f;
}

void PeakLimiter::Process(float* io, size_t frames) {
  const size_t ch = size_t(channels_);
  for (size_t f = 0; f < frames; ++f, ++frame_) {
    float* in = io + f * ch;
    for (size_t c = 0; c < ch; ++c) in[c] *= makeup_;
    const float need = Need(in);
    // The smallest need over the frames still ahead of the one leaving now, and this one.
    while (!minima_.empty() && minima_.back().second >= need) minima_.pop_back();
    minima_.emplace_back(frame_, need);
    while (minima_.front().first + lookahead_ < frame_) minima_.pop_front();
    const float target = minima_.front().second;
    gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
    // Swap the new frame into the ring; the oldest one leaves with the gain.
    float* slot = &delay_[head_ * ch];
    const float outNeed = needs_[head_];
    const float g = std::min(gain_, outNeed);
    for (size_t c = 0; c < ch; ++c) {
      const float out = slot[c] * g;
      slot[c] = in[c];
      in[c] = out;
    }
    needs_[head_] = need;
    head_ = (head_ + 1) % lookahead_;
  }
}

std::vector<float> PeakLimiter::Flush() {
  std::vector<float> tail(lookahead_ * size_t(channels_), 0.0f);
  const float saved = makeup_;
  makeup_ = 1;
  Process(tail.data(), lookahead_);
  makeup_ = saved;
  return tail;
}

}  // namespace engine
