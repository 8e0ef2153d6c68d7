// A picture from the network or the cache folder, through the decoder and back out as PNG.
#include "engine/services/ImageCodec.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = fuzz::Text(data, size), error;
  int width = 0, height = 0;
  engine::ImageCodec::ReadSize(bytes, width, height, error);
  engine::Pixels pixels;
  // A small cap keeps each run quick; the size checks are the same at any cap.
  if (engine::ImageCodec::Decode(bytes, pixels, error, size_t{4} << 20)) {
    if (pixels.rgba.size() != engine::ImageCodec::DecodedBytes(pixels.width, pixels.height)) std::abort();
    engine::ImageCodec::EncodePng(pixels);
  }
  return 0;
}
