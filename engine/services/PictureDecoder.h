#pragma once
#include <functional>
#include <string>

#include "engine/services/ImageCodec.h"

namespace engine {

// A picture from outside decoded off the frame.
struct DecodedPicture {
  std::string bytes;    // the encoded bytes, handed back
  Pixels image;
  std::string png;      // when asked for: the bytes as they came for a PNG, else the pixels encoded as PNG
  std::string error;    // empty when decoded
  size_t measured = 0;  // decoded size its header announced (refused or not), 0 when none was read
};

// Pictures are decoded where no frame waits for them: on the worker (engine/services/Worker.h),
// or by a platform's own decoder off its main thread (the browser's). Either way the bytes are
// PNG or JPEG and within `maxBytes` decoded by their header before any decoder sees them, and
// `done` runs on the main thread at a later frame's poll, never inside Decode. A world reset
// drops every `done` not yet run.
namespace PictureDecoder {
using Done = std::function<void(DecodedPicture)>;
void Decode(std::string bytes, size_t maxBytes, bool wantPng, Done done);

// What a platform puts in place of the worker. It gets bytes already checked (copied before it
// returns, if it needs them later) and, when it takes them, calls `finished` once, on the main
// thread, at any later time, with the pixels (and, when asked, the PNG) or an error; what it
// decoded must have the size the header gave, else the picture is refused. When it cannot take
// them (returns false), the worker decodes them.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Decode(const std::string& bytes, ImageCodec::Format format, bool wantPng,
                      std::function<void(DecodedPicture)> finished) = 0;
};
void SetBackend(Backend* backend);  // null: the worker

void Poll();    // once a frame, from the web-request service's poll
void Forget();  // a world reset
}  // namespace PictureDecoder

}  // namespace engine
