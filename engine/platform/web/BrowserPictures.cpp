// Pictures from outside decoded by the browser, off the page's thread: the checked bytes go to
// the page (web/page.js), where a worker of its own decodes them (createImageBitmap), reads
// their pixels through an OffscreenCanvas and, when asked, encodes them as PNG. The page writes
// the results into buffers handed out here and says when it is done, between frames.
#include <emscripten.h>

#include <map>
#include <string>

#include "engine/platform/web/BrowserPictures.h"
#include "engine/services/PictureDecoder.h"

// clang-format off
EM_JS(int, JsDecodePicture, (int id, const char* bytes, int size, int jpeg, int wantPng), {
  return Module.icestandDecodePicture(id, bytes, size, jpeg, wantPng);
});
// clang-format on

namespace engine {

namespace {

class BrowserPictures : public PictureDecoder::Backend {
 public:
  bool Decode(const std::string& bytes, ImageCodec::Format format, bool wantPng,
              std::function<void(DecodedPicture)> finished) override {
    int id = nextId_++;
    if (!JsDecodePicture(id, bytes.data(), static_cast<int>(bytes.size()), format == ImageCodec::Format::Jpeg, wantPng))
      return false;  // no worker or no OffscreenCanvas in this browser
    pending_[id].finished = std::move(finished);
    return true;
  }

  DecodedPicture* Pending(int id) {
    auto it = pending_.find(id);
    return it == pending_.end() ? nullptr : &it->second.picture;
  }

  void Done(int id, const char* error) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    Entry entry = std::move(it->second);
    pending_.erase(it);
    if (error) entry.picture.error = std::string("not an image: ") + error;
    entry.finished(std::move(entry.picture));
  }

  static BrowserPictures& Get() {
    static BrowserPictures decoder;
    return decoder;
  }

 private:
  struct Entry {
    std::function<void(DecodedPicture)> finished;
    DecodedPicture picture;
  };
  std::map<int, Entry> pending_;
  int nextId_ = 1;
};

}  // namespace

void InstallBrowserPictures() { PictureDecoder::SetBackend(&BrowserPictures::Get()); }

}  // namespace engine

extern "C" {
// Room for the decoded pixels of a picture in progress (null when there is none, or the size is
// beyond any picture the game takes: the size check that follows then refuses it).
EMSCRIPTEN_KEEPALIVE unsigned char* icestand_web_picture_pixels(int id, int width, int height) {
  using namespace engine;
  DecodedPicture* p = BrowserPictures::Get().Pending(id);
  if (!p || width <= 0 || height <= 0 || width > ImageCodec::kMaxSide || height > ImageCodec::kMaxSide) return nullptr;
  p->image.width = width;
  p->image.height = height;
  p->image.rgba.resize(ImageCodec::DecodedBytes(width, height));
  return p->image.rgba.data();
}
// Room for the picture encoded as PNG.
EMSCRIPTEN_KEEPALIVE char* icestand_web_picture_png(int id, int size) {
  using namespace engine;
  DecodedPicture* p = BrowserPictures::Get().Pending(id);
  if (!p || size <= 0 || static_cast<size_t>(size) > 2 * ImageCodec::kMaxDecodedBytes) return nullptr;
  p->png.resize(static_cast<size_t>(size));
  return p->png.data();
}
// The picture is finished: decoded into the rooms above, or not (`error`, one line).
EMSCRIPTEN_KEEPALIVE void icestand_web_picture_done(int id, const char* error) {
  engine::BrowserPictures::Get().Done(id, error);
}
}
