#pragma once
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

// Writes 16-bit mono PCM at kSampleRate. Samples are clamped to [-1, 1]. Returns false on I/O failure.
bool WriteWav(const std::string& path, const std::vector<float>& samples);

}  // namespace synth
