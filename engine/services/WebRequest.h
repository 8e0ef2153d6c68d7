#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/ImageCodec.h"

namespace engine {

// One asynchronous GET of a text or a picture, or a HEAD that only asks whether the server
// answers. It starts at once; its completion is seen on the main thread in a later frame (never
// inside the call that started it). A picture is decoded off the frame (engine/services/PictureDecoder.h),
// so no frame waits for it. Only http and https addresses; every failure (address, network, HTTP
// status, size, picture, time) ends it with a text in `error()`. Dropping the last handle of an
// unfinished request cancels it.
//   auto request = WebRequest::Get(url);
//   co_await WaitFor(request);
//   if (request->ok()) Use(request->text());
class WebRequest;

// An address's scheme in lower case ("https" of "HTTPS://a.example/"), empty when it names none.
std::string UrlScheme(const std::string& url);
// An http or https address (its scheme in any case): the only ones fetched.
inline bool IsWebAddress(const std::string& url) {
  std::string scheme = UrlScheme(url);
  return scheme == "http" || scheme == "https";
}

class WebRequest {
 public:
  enum class Kind { Text, Image, Head };
  static constexpr size_t kMaxTextBytes = size_t{1} << 20;   // data files
  static constexpr size_t kMaxImageBytes = size_t{8} << 20;  // pictures, before decoding

  // A picture whose header shows more than `maxPictureBytes` decoded is refused undecoded.
  static std::shared_ptr<WebRequest> Get(const std::string& url, Kind kind = Kind::Text,
                                         size_t maxPictureBytes = ImageCodec::kMaxDecodedBytes);
  // A HEAD request that gives up after `timeoutSeconds` (0: the service's own limits).
  static std::shared_ptr<WebRequest> Head(const std::string& url, float timeoutSeconds);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }
  bool done() const { return done_; }
  bool ok() const { return done_ && error_.empty(); }
  int status() const { return status_; }             // HTTP status of the last response, 0 when none came
  const std::string& error() const { return error_; }  // empty unless it failed
  double seconds() const { return seconds_; }          // from the start to the end of the exchange
  // The body (of an image request: its encoded bytes, also when it was refused for its size).
  const std::string& text() const { return body_; }
  const Pixels& image() const { return image_; }       // the decoded picture of an image request
  // The picture as PNG: its bytes as they came when they are a PNG, encoded from the pixels otherwise.
  const std::string& png() const { return png_; }
  // Decoded size of the picture its header announced (refused or not), 0 when none was read.
  size_t pictureBytes() const { return pictureBytes_; }

  // With `settled`, every request in flight finishes by the next frame, which waits for it
  // (headless runs: the same trace on every run). Off by default: frames never wait.
  static void SetSettled(bool settled);
  // Runs once a frame before the frame's other work (installed with the engine).
  static void Poll();
  // Cancels every request in flight (a world reset).
  static void DropAll();

  struct Private;  // the service's own bookkeeping

 private:
  WebRequest(std::string url, Kind kind, size_t maxPictureBytes)
      : url_(std::move(url)), kind_(kind), maxPictureBytes_(maxPictureBytes) {}
  static std::shared_ptr<WebRequest> Start(const std::string& url, Kind kind, float timeoutSeconds,
                                           size_t maxPictureBytes);
  void Finish(int status, std::string body, std::string error);
  static void PollBackend(long frame);
  std::string url_;
  Kind kind_;
  size_t maxPictureBytes_, pictureBytes_ = 0;
  int transfer_ = -1;      // the backend's id while in flight
  long startFrame_ = 0;
  bool done_ = false;
  int status_ = 0;
  double seconds_ = 0;
  std::string body_, error_, png_;
  Pixels image_;
};


// What a platform provides: GETs of raw bytes (desktop: libcurl; the browser: fetch). Bodies over
// `maxBytes` fail; redirects stay on http and https.
class WebBackend {
 public:
  struct Request {
    std::string url;
    size_t maxBytes = 0;
    bool head = false;   // HEAD: no body is asked for
    int timeoutMs = 0;   // 0: the backend's own limits
  };
  struct Result {
    int status = 0;     // HTTP status of the last response, 0 when none came
    std::string body;
    std::string error;  // transport failure, empty when a response came in whole
    double seconds = 0;  // from the start to the end of the exchange
  };
  using Finished = std::function<void(int transfer, Result result)>;
  virtual ~WebBackend() = default;
  virtual int Start(const Request& request) = 0;  // a transfer id
  virtual void Cancel(int transfer) = 0;
  // Hands every transfer that has ended to `finished`; with `settle`, first waits for all of them.
  virtual void Poll(bool settle, const Finished& finished) = 0;

  // The platform's own backend, or one set here (tests); null restores the platform's.
  static WebBackend& current();
  static void Set(WebBackend* backend);
};

// Defined by the platform layer.
WebBackend& PlatformWebBackend();

}  // namespace engine
