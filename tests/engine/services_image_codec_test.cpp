// The picture decoder: PNG and JPEG only, known by their signature; sizes checked from the header
// before anything is decoded. Inputs that crashed an earlier decoder are among the fuzz seeds.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/services/ImageCodec.h"
#include "support/PictureSeeds.h"

namespace ImageCodec = engine::ImageCodec;

using testpictures::Flat;
using testpictures::Seed;

namespace {

TEST(ImageCodec, PngAndJpegDecodeAndEverythingElseIsRefusedBeforeAnyDecoder) {
  struct Case {
    std::string name, bytes;
    int width, height;  // 0: refused
    const char* error;
  } cases[] = {
      {"rgba.png", Seed("rgba.png"), 3, 2, ""},
      {"grey16.png", Seed("grey16.png"), 2, 2, ""},
      {"baseline.jpg", Seed("baseline.jpg"), 24, 16, ""},
      {"progressive.jpg", Seed("progressive.jpg"), 20, 12, ""},
      {"grey.jpg", Seed("grey.jpg"), 9, 7, ""},
      // Once a heap overflow, a signed overflow and an out-of-bounds table index.
      {"16-bit PNM header", Seed("pnm16-header.pnm"), 0, 0, "neither PNG nor JPEG"},
      {"PNM size that overflows", Seed("pnm-overflow.pnm"), 0, 0, "neither PNG nor JPEG"},
      {"JPEG table of 4080 codes", Seed("jpeg-dht-4080-codes.jpg"), 0, 0, "bad DHT header"},
      {"GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", 0, 0, "neither PNG nor JPEG"},
      {"TGA", std::string("\0\0\x0a\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x20\0", 18), 0, 0, "neither PNG nor JPEG"},
      {"empty", "", 0, 0, "empty"},
      {"PNG signature alone", "\x89PNG\r\n\x1a\n", 0, 0, "not an image"},
      {"JPEG cut after its tables", Seed("baseline.jpg").substr(0, 300), 0, 0, "not an image"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Pixels out;
    std::string error;
    bool ok = ImageCodec::Decode(c.bytes, out, error);
    ASSERT_EQ(ok, c.width > 0) << error;
    if (ok) {
      EXPECT_EQ(out.width, c.width);
      EXPECT_EQ(out.height, c.height);
      EXPECT_EQ(out.rgba.size(), ImageCodec::DecodedBytes(c.width, c.height));
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// Every seed of the decoder's fuzz target (among them each input the fuzzer has found faults
// with) decodes to a whole picture or is refused with a reason; the sanitizer build checks the rest.
TEST(ImageCodec, EveryFuzzSeedDecodesWholeOrIsRefused) {
  int seeds = 0;
  for (auto& entry : std::filesystem::directory_iterator(std::string(ICESTAND_TEST_DIR) + "/../fuzz/seeds/picture")) {
    SCOPED_TRACE(entry.path().filename().string());
    engine::Pixels out;
    std::string error;
    if (ImageCodec::Decode(Seed(entry.path().filename().string()), out, error))
      EXPECT_EQ(out.rgba.size(), ImageCodec::DecodedBytes(out.width, out.height));
    else
      EXPECT_FALSE(error.empty());
    ++seeds;
  }
  EXPECT_GE(seeds, 8);
}

TEST(ImageCodec, LimitsComeFromTheHeaderBeforeDecoding) {
  std::string png = ImageCodec::EncodePng(Flat(64, 32));
  engine::Pixels out;
  std::string error;
  const size_t exact = ImageCodec::DecodedBytes(64, 32);
  EXPECT_TRUE(ImageCodec::Decode(png, out, error, exact)) << error;
  EXPECT_FALSE(ImageCodec::Decode(png, out, error, exact - 1));
  EXPECT_EQ(error, "picture of 64 x 32 pixels (8 KiB decoded) is over the limit of 8 KiB");

  // A header that claims a huge picture over a few bytes of data is measured, never decoded.
  std::string claim = ImageCodec::EncodePng(Flat(1, 1));
  auto be32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) claim[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  be32(16, 4000);
  be32(20, 4000);  // IHDR's width and height (the checksum no longer matches: not read for the size)
  int w = 0, h = 0;
  ASSERT_TRUE(ImageCodec::ReadSize(claim, w, h, error)) << error;
  EXPECT_EQ(w, 4000);
  EXPECT_FALSE(ImageCodec::Decode(claim, out, error, size_t{16} << 20));
  EXPECT_EQ(error, "picture of 4000 x 4000 pixels (61 MiB decoded) is over the limit of 16 MiB");
  be32(16, ImageCodec::kMaxSide + 1);
  EXPECT_FALSE(ImageCodec::Decode(claim, out, error, SIZE_MAX));
  EXPECT_EQ(error, "picture of 4097 x 4000 pixels is larger than 4096 x 4096");
}

}  // namespace
