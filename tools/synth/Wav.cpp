/*
 * Writes a complete mono WAV file in one pass: a 44-byte header, then the samples. The sizes come
 * from the sample count beforehand, so nothing is patched afterwards.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {
namespace {

void Put16(std::ofstream& out, uint16_t v) {
  // Low byte first, as WAV requires, whatever the byte order of the machine.
  const char b[2] = {char(v & 0xff), char(v >> 8)};
  out.write(b, 2);
}

void Put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
  out.write(b, 4);
}

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data chunk header.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (float s : samples) {
    // Without the clamp a sample of 1.1 would scale to 36044 and wrap to a negative value in 16
    // bits.
    const float c = std::clamp(s, -1.0f, 1.0f);
    Put16(out, uint16_t(int16_t(std::lround(c * 32767.0f))));
  }
  return bool(out);
}

}  // namespace synth
