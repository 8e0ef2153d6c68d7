#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded pixels, 8-bit RGBA, rows top to bottom.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Pictures that come from outside (downloads, cache files): PNG or JPEG in, PNG out. Anything else
// is refused by its first bytes before a decoder sees it, and a picture is measured from its
// header before it is decoded.
namespace ImageCodec {
constexpr int kMaxSide = 4096;  // larger pictures are refused before they are decoded
constexpr size_t kMaxDecodedBytes = size_t{kMaxSide} * kMaxSide * 4;

enum class Format { Unknown, Png, Jpeg };
Format FormatOf(const std::string& bytes);  // by the signature alone
bool IsPng(const std::string& bytes);

// RGBA bytes a picture of that size takes once decoded.
constexpr size_t DecodedBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }

// Width and height from a PNG or JPEG header, nothing decoded; false with `error` otherwise.
bool ReadSize(const std::string& bytes, int& width, int& height, std::string& error);
// Reads the size from the header and checks it against kMaxSide and `maxBytes` decoded: what
// Decode checks before it decodes; false with `error` (one line) otherwise.
bool Measure(const std::string& bytes, size_t maxBytes, int& width, int& height, std::string& error);
// Decodes a PNG or JPEG of at most kMaxSide a side and `maxBytes` decoded.
bool Decode(const std::string& bytes, Pixels& out, std::string& error, size_t maxBytes = kMaxDecodedBytes);
// Empty on failure.
std::string EncodePng(const Pixels& pixels);
}  // namespace ImageCodec

}  // namespace engine
