// Cross-promotion's costs per frame and per picture: the idle web poll every frame pays, the
// cache record read, and the picture decode (cache, download) and PNG encode (download) of a
// portrait poster.
#include <benchmark/benchmark.h>

#include "bench/Main.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/WebRequest.h"
#include "game/ads/CommonLinkSave.h"

namespace {

// Builds an opaque 540 x 960 picture, 2,073,600 bytes of RGBA.
engine::Pixels Poster() {
  engine::Pixels p;
  p.width = 540;
  p.height = 960;
  p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
  // Every fourth byte is alpha, at 255; the other three hold the pixel's row modulo 256. Byte 2160
  // is pixel 540, the first of row 1, so it gets 1, and row 256 starts again at 0.
  for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i / 4 / 540) % 256);
  return p;
}

void BM_WebPollIdle(benchmark::State& state) {
  for (auto _ : state) engine::WebRequest::Poll();
}
BENCHMARK(BM_WebPollIdle);

void BM_CommonLinkDecode(benchmark::State& state) {
  // Encoded once, ahead of the loop, so only Decode is timed.
  std::string file = icestand::CommonLinkSave::Encode(std::string(static_cast<size_t>(state.range(0)), 'a'));
  for (auto _ : state) {
    std::string text, error;
    benchmark::DoNotOptimize(icestand::CommonLinkSave::Decode(file, text, error));
  }
  // The rate counts the bytes of the text that went into Encode, not the length of the encoded
  // file.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CommonLinkDecode)->Arg(4 << 10)->Arg(1 << 20);

void BM_PosterDecode(benchmark::State& state) {
  // The input comes from the engine's own encoder, before the timing starts; each pass then
  // decodes into a new, empty Pixels.
  std::string png = engine::ImageCodec::EncodePng(Poster());
  for (auto _ : state) {
    engine::Pixels out;
    std::string error;
    benchmark::DoNotOptimize(engine::ImageCodec::Decode(png, out, error));
  }
}
BENCHMARK(BM_PosterDecode)->Unit(benchmark::kMillisecond);

void BM_PosterEncodePng(benchmark::State& state) {
  engine::Pixels poster = Poster();
  for (auto _ : state) benchmark::DoNotOptimize(engine::ImageCodec::EncodePng(poster));
}
BENCHMARK(BM_PosterEncodePng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
