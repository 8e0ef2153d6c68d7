#include "engine/services/ImageCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>

namespace engine {

namespace ImageCodec {

namespace {
constexpr int kPngCompressionLevel = 1;
constexpr int kPngFilter = 1;  // "sub" on every row, instead of trying all five
}  // namespace

bool Decode(const std::string& bytes, Pixels& out, std::string& error) {
  if (bytes.empty() || bytes.size() > INT_MAX) {
    error = bytes.empty() ? "not an image: empty body" : "not an image: too large";
    return false;
  }
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    error = std::string("not an image: ") + stbi_failure_reason();
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = "image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
            std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
    return false;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("not an image: ") + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

std::string EncodePng(const Pixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4)
    return {};
  std::string png;
  // Cache files favour speed over size: the encode runs on the main thread.
  const int level = stbi_write_png_compression_level, filter = stbi_write_force_png_filter;
  stbi_write_png_compression_level = kPngCompressionLevel;
  stbi_write_force_png_filter = kPngFilter;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
      },
      &png, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4);
  stbi_write_png_compression_level = level;
  stbi_write_force_png_filter = filter;
  return png;
}

bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

}  // namespace ImageCodec

}  // namespace engine
