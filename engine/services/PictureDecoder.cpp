#include "engine/services/PictureDecoder.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/services/Worker.h"

namespace engine {

namespace PictureDecoder {

namespace {
struct Finished {
  long generation;
  Done done;
  DecodedPicture picture;
};
struct State {
  Backend* backend = nullptr;
  std::vector<Finished> finished;  // from the backend (or refused before it), run at the next poll
  long generation = 0;             // bumped by a world reset
};
State& S() {
  static State s;
  return s;
}

size_t Measured(const std::string& bytes) {
  int w = 0, h = 0;
  std::string ignored;
  return ImageCodec::ReadSize(bytes, w, h, ignored) && w > 0 && h > 0 ? ImageCodec::DecodedBytes(w, h) : 0;
}

void OnWorker(std::string bytes, size_t maxBytes, bool wantPng, Done done) {
  auto d = std::make_shared<DecodedPicture>();
  d->bytes = std::move(bytes);
  Worker::Run(
      [d, maxBytes, wantPng] {
        d->measured = Measured(d->bytes);
        if (!ImageCodec::Decode(d->bytes, d->image, d->error, maxBytes) || !wantPng) return;
        d->png = ImageCodec::IsPng(d->bytes) ? d->bytes : ImageCodec::EncodePng(d->image);
        if (d->png.empty()) d->error = "cannot encode the picture as PNG";
      },
      [d, done = std::move(done)] {
        if (!d->error.empty()) d->image = {}, d->png.clear();
        done(std::move(*d));
      });
}

// What the backend decoded, checked against the header's size, handed on at the next poll.
void FromBackend(DecodedPicture picture, Done done, long generation, int w, int h, bool wantPng) {
  const Pixels& p = picture.image;
  // The header's size, or that turned a quarter by the picture's own orientation.
  bool sized = ((p.width == w && p.height == h) || (p.width == h && p.height == w)) &&
               p.rgba.size() == ImageCodec::DecodedBytes(w, h);
  if (picture.error.empty() && !sized)
    picture.error = "not an image: decoded to " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                    " pixels, its header says " + std::to_string(w) + " x " + std::to_string(h);
  // A PNG is kept as it came; a JPEG comes encoded from the backend.
  if (picture.error.empty() && wantPng && ImageCodec::IsPng(picture.bytes)) picture.png = picture.bytes;
  if (picture.error.empty() && wantPng && picture.png.empty()) picture.error = "cannot encode the picture as PNG";
  if (!picture.error.empty()) picture.image = {}, picture.png.clear();
  S().finished.push_back({generation, std::move(done), std::move(picture)});
}
}  // namespace

void Decode(std::string bytes, size_t maxBytes, bool wantPng, Done done) {
  State& s = S();
  if (!s.backend) return OnWorker(std::move(bytes), maxBytes, wantPng, std::move(done));
  // Checked here, on the main thread (the header alone), before the backend sees the bytes.
  auto checked = std::make_shared<DecodedPicture>();
  checked->measured = Measured(bytes);
  checked->bytes = std::move(bytes);
  int w = 0, h = 0;
  if (!ImageCodec::Measure(checked->bytes, maxBytes, w, h, checked->error)) {
    s.finished.push_back({s.generation, std::move(done), std::move(*checked)});
    return;
  }
  const ImageCodec::Format format = ImageCodec::FormatOf(checked->bytes);
  auto finished = [checked, done, generation = s.generation, w, h, wantPng](DecodedPicture picture) {
    picture.bytes = std::move(checked->bytes);
    picture.measured = checked->measured;
    FromBackend(std::move(picture), done, generation, w, h, wantPng);
  };
  if (s.backend->Decode(checked->bytes, format, wantPng && format != ImageCodec::Format::Png, std::move(finished)))
    return;
  OnWorker(std::move(checked->bytes), maxBytes, wantPng, std::move(done));
}

void SetBackend(Backend* backend) { S().backend = backend; }

void Poll() {
  Worker::Poll();
  State& s = S();
  std::vector<Finished> finished;
  finished.swap(s.finished);
  for (auto& f : finished)
    if (f.generation == s.generation) f.done(std::move(f.picture));
}

void Forget() {
  Worker::Forget();
  ++S().generation;
}

}  // namespace PictureDecoder

}  // namespace engine
