#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels, 8-bit RGBA, rows top to bottom.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Pictures that come from outside (downloads, cache files): PNG or JPEG in, PNG out.
namespace ImageCodec {
constexpr int kMaxSide = 4096;  // larger pictures are refused before they are decoded
bool Decode(const std::string& bytes, Pixels& out, std::string& error);
// Empty on failure.
std::string EncodePng(const Pixels& pixels);
bool IsPng(const std::string& bytes);  // starts with the PNG signature
}  // namespace ImageCodec

}  // namespace engine
