#pragma once
// Loudness of a mono clip as a phone speaker would make it heard: K-weighted loudness (ITU-R
// BS.1770) read as the loudest 400 ms window (a shorter clip over its own length), and the same through a 300 Hz high-pass (what a
// small speaker can play).
#include <vector>

namespace synth {

struct Loudness {
  float lufs;          // loudest 400 ms window, K-weighted (LUFS); -inf for silence
  float lufsAbove300;  // the same after a 300 Hz high-pass
  float peak;          // largest sample magnitude (1 = full scale)
};

Loudness Measure(const std::vector<float>& samples);

// Loudest 400 ms window of the K-weighted signal, optionally high-passed at 300 Hz first.
float MomentaryMax(const std::vector<float>& samples, bool highPass300);

}  // namespace synth
