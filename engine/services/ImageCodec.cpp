/*
 * Identifies, measures, decodes and encodes pictures through the stb libraries. Decode goes
 * through Measure, which goes through ReadSize, which goes through FormatOf, so each cheaper check
 * runs before the next step. Failures return false with a one-line text, and decoded pixels have
 * four bytes each whatever the file stores.
 */
#include "engine/services/ImageCodec.h"

#include <stb/stb_image_write.h>

#include <climits>
#include <cstdio>

// Our own decoder build: PNG and JPEG only, private to this file (see third_party/stb_image).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-parameter"
#pragma clang diagnostic ignored "-Wsign-compare"
#pragma clang diagnostic ignored "-Wimplicit-fallthrough"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include "third_party/stb_image/stb_image.h"
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace ImageCodec {

namespace {
constexpr int kPngCompressionLevel = 1;
constexpr int kPngFilter = 1;  // "sub" on every row, instead of trying all five

// "352 KiB", "1.4 MiB", "64 MiB".
std::string SizeOf(size_t bytes) {
  // Rounds up, so 1 byte shows as "1 KiB" and not as 0.
  if (bytes < (size_t{1} << 20)) return std::to_string((bytes + 1023) >> 10) + " KiB";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1 << 20));
  std::string mib = text;
  // Drops a zero decimal: "64.0" becomes "64".
  if (mib.size() > 2 && mib.compare(mib.size() - 2, 2, ".0") == 0) mib.resize(mib.size() - 2);
  return mib + " MiB";
}
}  // namespace

Format FormatOf(const std::string& bytes) {
  // rfind with position 0 tests the start only and does not search the rest of the data.
  if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return Format::Png;
  if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return Format::Jpeg;
  return Format::Unknown;
}

bool IsPng(const std::string& bytes) { return FormatOf(bytes) == Format::Png; }

bool ReadSize(const std::string& bytes, int& width, int& height, std::string& error) {
  if (FormatOf(bytes) == Format::Unknown) {
    error = bytes.empty() ? "not an image: empty body" : "not an image: neither PNG nor JPEG";
    return false;
  }
  // stb takes the length as an int, so this must come before the casts here and in Decode.
  if (bytes.size() > INT_MAX) {
    error = "not an image: too large";
    return false;
  }
  // Only the decoder the signature names reads the header.
  stbi__context context;
  // The stbi__ functions are internal to stb_image; they can be called because its implementation
  // is compiled into this file. The context reads straight from the string's memory.
  stbi__start_mem(&context, reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()));
  int channels = 0;
  bool read = FormatOf(bytes) == Format::Png ? stbi__png_info(&context, &width, &height, &channels)
                                             : stbi__jpeg_info(&context, &width, &height, &channels);
  if (!read) {
    error = std::string("not an image: ") + stbi_failure_reason();
    return false;
  }
  return true;
}

bool Measure(const std::string& bytes, size_t maxBytes, int& w, int& h, std::string& error) {
  if (!ReadSize(bytes, w, h, error)) return false;
  const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  // Must come before DecodedBytes, which casts to size_t: a negative side would turn into a huge
  // number. With both sides at most 4096 the product is at most 67108864 bytes, 64 MiB.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = "picture of " + size + " is larger than " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
    return false;
  }
  // A picture exactly at the limit passes.
  if (DecodedBytes(w, h) > maxBytes) {
    error = "picture of " + size + " (" + SizeOf(DecodedBytes(w, h)) + " decoded) is over the limit of " + SizeOf(maxBytes);
    return false;
  }
  return true;
}

// The output is filled only after the decoder succeeds, so a failure leaves it as it was.
bool Decode(const std::string& bytes, Pixels& out, std::string& error, size_t maxBytes) {
  int w = 0, h = 0;
  if (!Measure(bytes, maxBytes, w, h, error)) return false;
  int channels = 0;
  // The final 4 asks for RGBA whatever channels the file has, which makes DecodedBytes the right
  // length for the copy below. The buffer belongs to stb and is freed once copied.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("not an image: ") + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + DecodedBytes(w, h));
  stbi_image_free(pixels);
  return true;
}

std::string EncodePng(const Pixels& pixels) {
  // The encoder trusts the given width and height, so a buffer of another size is refused before
  // it could be read past its end.
  if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != DecodedBytes(pixels.width, pixels.height))
    return {};
  std::string png;
  // Cache files favour speed over size.
  const int level = stbi_write_png_compression_level, filter = stbi_write_force_png_filter;
  stbi_write_png_compression_level = kPngCompressionLevel;
  stbi_write_force_png_filter = kPngFilter;
  // The lambda captures nothing because stb takes a plain function pointer; the string travels as
  // the context argument. The last argument is the row stride in bytes, 400 for a width of 100. If
  // encoding fails, the string stays empty.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
      },
      &png, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4);
  stbi_write_png_compression_level = level;
  stbi_write_force_png_filter = filter;
  return png;
}

}  // namespace ImageCodec

}  // namespace engine
