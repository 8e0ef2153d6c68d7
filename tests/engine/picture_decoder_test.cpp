// Pictures decoded off the frame through a platform's own decoder (as the browser's): what it is
// handed is checked first, and what it hands back is checked again before the game sees it.
#include <gtest/gtest.h>

#include <optional>

#include "engine/services/ImageCodec.h"
#include "engine/services/PictureDecoder.h"
#include "engine/services/Worker.h"
#include "support/PictureSeeds.h"

namespace ImageCodec = engine::ImageCodec;
namespace PictureDecoder = engine::PictureDecoder;
using engine::DecodedPicture;

using testpictures::Flat;
using testpictures::Seed;

namespace {

// Keeps what it is asked for and answers when the test says, with what the test says.
struct FakeBackend : PictureDecoder::Backend {
  // When false, Decode declines: it returns false and keeps no callback, so nothing may be
  // answered for that call.
  bool takes = true;
  int asked = 0;
  bool askedPng = false;
  // Holds only the latest callback, since each accepted Decode replaces it. It is empty until the
  // first one, and calling an empty std::function throws.
  std::function<void(DecodedPicture)> finished;
  bool Decode(const std::string&, ImageCodec::Format, bool wantPng, std::function<void(DecodedPicture)> f) override {
    if (!takes) return false;
    ++asked;
    askedPng = wantPng;
    finished = std::move(f);
    return true;
  }
  // Runs the stored callback inside this call, on the test's own thread. The tests still see
  // nothing until they call Poll.
  void Answer(engine::Pixels pixels, std::string png = {}, std::string error = {}) {
    DecodedPicture p;
    p.image = std::move(pixels);
    p.png = std::move(png);
    p.error = std::move(error);
    finished(std::move(p));
  }
};

class PictureDecoderTest : public ::testing::Test {
 protected:
  // The decoder is given a pointer to a member of the fixture, so TearDown takes it back before
  // the fixture is destroyed.
  void SetUp() override { PictureDecoder::SetBackend(&backend); }
  void TearDown() override {
    PictureDecoder::SetBackend(nullptr);
    PictureDecoder::Forget();
    engine::Worker::SetSettled(false);
  }
  // The callback writes to the fixture's result, which stays empty until a Poll delivers the
  // answer. Tests that decode more than once reset it in between, or an old answer would pass for
  // the new one.
  void Decode(const std::string& bytes, bool wantPng = true, size_t maxBytes = ImageCodec::kMaxDecodedBytes) {
    PictureDecoder::Decode(bytes, maxBytes, wantPng, [this](DecodedPicture p) { result = std::move(p); });
  }
  FakeBackend backend;
  // Optional, to tell "no answer yet" from an answer that carries an error.
  std::optional<DecodedPicture> result;
};

TEST_F(PictureDecoderTest, WhatTheBackendDecodesReachesTheGameAtTheNextPollAndAPngStaysAsItCame) {
  const std::string png = ImageCodec::EncodePng(Flat(6, 4));
  Decode(png);
  // An assertion rather than an expectation, because Answer needs the callback that only an
  // accepted request leaves behind.
  ASSERT_EQ(backend.asked, 1);
  EXPECT_FALSE(backend.askedPng);  // a PNG is not encoded again
  backend.Answer(Flat(6, 4));
  EXPECT_FALSE(result) << "never before the next poll";
  PictureDecoder::Poll();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->error, "");
  EXPECT_EQ(result->image.width, 6);
  EXPECT_EQ(result->png, png);
  EXPECT_EQ(result->bytes, png);
  // Four bytes a pixel: 6 x 4 x 4 = 96.
  EXPECT_EQ(result->measured, ImageCodec::DecodedBytes(6, 4));

  const std::string jpeg = Seed("baseline.jpg");  // 24 x 16
  result.reset();
  Decode(jpeg);
  EXPECT_TRUE(backend.askedPng);
  // These bytes are no real PNG. The text is only compared, which shows that the backend's
  // encoding is passed on as it was given.
  backend.Answer(Flat(24, 16), "\x89PNG from the backend");
  PictureDecoder::Poll();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->error, "");
  EXPECT_EQ(result->png, "\x89PNG from the backend");
}

TEST_F(PictureDecoderTest, APictureOverALimitOrOfAnotherFormatNeverReachesTheBackend) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t maxBytes;
    std::string error;
  };
  // The first picture needs 64 x 64 x 4 = 16384 bytes, which is 16 KiB against a cap of 1000
  // bytes, shown as 1 KiB. The second is one pixel wider than the longest side allowed.
  const Case cases[] = {
      {"over the cap", ImageCodec::EncodePng(Flat(64, 64)), 1000,
       "picture of 64 x 64 pixels (16 KiB decoded) is over the limit of 1 KiB"},
      {"too wide", ImageCodec::EncodePng(Flat(ImageCodec::kMaxSide + 1, 1)), ImageCodec::kMaxDecodedBytes,
       "picture of 4097 x 1 pixels is larger than 4096 x 4096"},
      {"16-bit PNM", Seed("pnm16-header.pnm"), ImageCodec::kMaxDecodedBytes, "not an image: neither PNG nor JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    result.reset();
    Decode(c.bytes, true, c.maxBytes);
    // The counter is not reset between cases, so zero here covers all the cases so far. The
    // refusal itself still comes through Poll, like any other answer.
    EXPECT_EQ(backend.asked, 0);
    PictureDecoder::Poll();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, c.error);
    EXPECT_EQ(result->bytes, c.bytes);  // kept: a picture refused for its size may be cached undecoded
  }
  // The result left over from the loop is the PNM's, refused by its format before any size was
  // measured.
  EXPECT_EQ(result->measured, 0u);
}

TEST_F(PictureDecoderTest, WhatTheBackendHandsBackIsRefusedUnlessItHasTheHeadersSize) {
  struct Case {
    const char* name;
    engine::Pixels pixels;
    std::string png, error, expected;
  };
  // All are answers to a 6 x 4 PNG. Swapped sides, 4 x 6, are accepted; 5 x 5 is neither way
  // round. The third has the right sides but 10 bytes where 96 are needed, so its message names
  // the same size twice. The array is not const because the pixels are moved out of it.
  Case cases[] = {
      {"turned a quarter", Flat(4, 6), "", "", ""},
      {"another size", Flat(5, 5), "", "", "not an image: decoded to 5 x 5 pixels, its header says 6 x 4"},
      {"too few bytes", {6, 4, std::vector<uint8_t>(10)}, "", "", "not an image: decoded to 6 x 4 pixels, its header says 6 x 4"},
      {"an error of its own", {}, "", "not an image: the source image cannot be decoded",
       "not an image: the source image cannot be decoded"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    result.reset();
    Decode(ImageCodec::EncodePng(Flat(6, 4)));
    backend.Answer(std::move(c.pixels), c.png, c.error);
    PictureDecoder::Poll();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, c.expected);
    // Both sides are true for a refusal and false for a success, so a refused picture must have
    // lost its pixels and its PNG alike.
    EXPECT_EQ(result->image.rgba.empty() && result->png.empty(), !c.expected.empty());
  }
  // A JPEG the backend decoded but did not encode cannot be cached.
  result.reset();
  Decode(Seed("baseline.jpg"));
  backend.Answer(Flat(24, 16));
  PictureDecoder::Poll();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->error, "cannot encode the picture as PNG");
}

TEST_F(PictureDecoderTest, AWorldResetDropsWhatTheBackendAnswersLaterAndTheWorkerTakesWhatItDeclines) {
  // Forget comes between the request and its answer. The backend still holds a callback it can
  // call, but the answer must no longer reach the test.
  Decode(ImageCodec::EncodePng(Flat(6, 4)));
  PictureDecoder::Forget();
  backend.Answer(Flat(6, 4));
  PictureDecoder::Poll();
  EXPECT_FALSE(result);

  backend.takes = false;
  // In settled mode the single Poll below is enough to bring the worker's answer, with no loop of
  // waiting.
  engine::Worker::SetSettled(true);
  Decode(ImageCodec::EncodePng(Flat(3, 2)), false);
  PictureDecoder::Poll();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->error, "");
  EXPECT_EQ(result->image.width, 3);
  // PNG is lossless, so equal pixels show that the worker really decoded the picture after the
  // backend declined.
  EXPECT_EQ(result->image.rgba, Flat(3, 2).rgba);
}

}  // namespace
