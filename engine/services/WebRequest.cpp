/*
 * Starts fetches through a WebBackend and normally shows each as done at a poll in a later frame
 * than its start. A transfer waits in `inFlight` until the backend reports it; then text, header
 * requests and failures go straight to `arrived`, while pictures pass through PictureDecoder
 * first. Showing a request sets its done flag and emits its trace event. Of the tables only
 * `arrived` owns requests, so letting go of the last outside reference to one in flight destroys
 * it and cancels its transfer. The shared state has no lock.
 */
#include "engine/services/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "engine/services/Trace.h"
#include "engine/services/PictureDecoder.h"
#include "engine/services/Worker.h"

namespace engine {

namespace {
struct State {
  std::map<int, std::weak_ptr<WebRequest>> inFlight;  // by transfer id
  std::vector<std::shared_ptr<WebRequest>> arrived;   // finished, shown at a later frame's poll
  std::vector<std::weak_ptr<WebRequest>> decoding;    // pictures on the worker
  WebBackend* backend = nullptr;
  bool settled = false;
  long polls = 0;  // one a frame: a request shows in a later frame than the one that made it
};
State& S() {
  static State s;
  return s;
}

}  // namespace

std::string UrlScheme(const std::string& url) {
  auto end = url.find("://");
  if (end == std::string::npos) return "";
  std::string scheme = url.substr(0, end);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

struct WebRequest::Private {
  // True when the request is finished (and waits in `arrived`), false when its picture went to the worker.
  static bool Arrive(const std::shared_ptr<WebRequest>& r, int status, std::string body, std::string error,
                     double seconds = 0) {
    // The transfer is over, so the destructor must no longer cancel it.
    r->transfer_ = -1;
    r->seconds_ = seconds;
    // An error already given wins; otherwise a status outside 200 to 299 becomes one, so a 404
    // page is never decoded as a picture.
    if (error.empty() && (status < 200 || status > 299)) error = "HTTP status " + std::to_string(status);
    if (!error.empty() || r->kind_ != Kind::Image) {
      r->Finish(status, std::move(body), std::move(error));
      S().arrived.push_back(r);
      return true;
    }
    // A picture is measured, decoded and (unless a PNG) encoded as PNG off the frame.
    PictureDecoder::Decode(std::move(body), r->maxPictureBytes_, true,
                           [weak = std::weak_ptr<WebRequest>(r), status](DecodedPicture d) {
                             // The decoder holds only a weak pointer, so a request nobody wants
                             // dies early. One that Drop has already ended is left alone, keeping
                             // its "cancelled" result.
                             auto r = weak.lock();
                             if (!r || r->done_) return;
                             r->pictureBytes_ = d.measured;
                             r->image_ = std::move(d.image);
                             r->png_ = std::move(d.png);
                             r->Finish(status, std::move(d.bytes), std::move(d.error));
                             S().arrived.push_back(r);
                             // Poll has gone through `arrived` before it polls the decoder, so
                             // without this the picture would wait one more frame.
                             if (r->startFrame_ < S().polls) {
                               S().arrived.pop_back();
                               Show(*r);
                             }
                           });
    // Listed so that Drop can find it; this comes after Decode because `done` never runs inside
    // that call.
    S().decoding.push_back(r);
    return false;
  }
  static void Show(WebRequest& r) {
    r.done_ = true;
    // The server's status whenever one answered; 0 only when none did.
    Trace::Emit({{"ev", "http"}, {"url", r.url_}, {"status", r.status_}});
  }
  // Ends everything at once, without waiting for a poll and without trace events. Requests in
  // flight or decoding become "cancelled", while those in `arrived` keep the result they have.
  static void Drop() {
    // Taken out first, so nothing the loop calls can change the map being walked.
    auto inFlight = std::move(S().inFlight);
    S().inFlight.clear();
    for (auto& [id, weak] : inFlight) {
      WebBackend::current().Cancel(id);
      if (auto r = weak.lock()) {
        r->transfer_ = -1;
        r->Finish(0, {}, "cancelled");
        r->done_ = true;
      }
    }
    for (auto& r : S().arrived) r->done_ = true;
    S().arrived.clear();
    for (auto& weak : S().decoding) {
      auto r = weak.lock();
      if (!r || r->done_) continue;
      r->Finish(0, {}, "cancelled");
      r->done_ = true;
    }
    S().decoding.clear();
  }
};

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, Kind kind, size_t maxPictureBytes) {
  // A Head kind passed here is fetched as text; only Head() makes a header request.
  return Start(url, kind == Kind::Head ? Kind::Text : kind, 0, maxPictureBytes);
}

std::shared_ptr<WebRequest> WebRequest::Head(const std::string& url, float timeoutSeconds) {
  return Start(url, Kind::Head, timeoutSeconds, 0);
}

std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, Kind kind, float timeoutSeconds,
                                              size_t maxPictureBytes) {
  std::shared_ptr<WebRequest> r(new WebRequest(url, kind, maxPictureBytes));
  r->startFrame_ = S().polls;
  if (!IsWebAddress(url)) {
    // The refusal takes the normal path too: the caller gets a request that is not done yet, and a
    // later poll shows its error.
    Private::Arrive(r, 0, {}, "only http and https addresses are fetched: " + url);
    return r;
  }
  WebBackend::Request request;
  request.url = url;
  request.maxBytes = kind == Kind::Image ? kMaxImageBytes : kMaxTextBytes;
  request.head = kind == Kind::Head;
  // A positive timeout is at least 1 ms: 0.0004 s would truncate to 0, the value sent when none is
  // asked for.
  request.timeoutMs = timeoutSeconds > 0 ? std::max(1, static_cast<int>(timeoutSeconds * 1000)) : 0;
  r->transfer_ = WebBackend::current().Start(request);
  S().inFlight[r->transfer_] = r;
  return r;
}

WebRequest::~WebRequest() {
  // Still in flight: the table entry goes first, so a late result for this id finds nothing.
  if (transfer_ >= 0) {
    S().inFlight.erase(transfer_);
    WebBackend::current().Cancel(transfer_);
  }
}

void WebRequest::Finish(int status, std::string body, std::string error) {
  status_ = status;
  // A picture refused for its size keeps its bytes: the caller may keep them undecoded.
  if (error.empty() || pictureBytes_ > maxPictureBytes_) body_ = std::move(body);
  error_ = std::move(error);
}

void WebRequest::SetSettled(bool settled) {
  S().settled = settled;
  Worker::SetSettled(settled);
}

void WebRequest::DropAll() { Private::Drop(); }

void WebRequest::Poll() {
  // Counted up before anything is shown: a request made after poll 5 has start frame 5 and can
  // show in poll 6, while one made by a callback during poll 6 waits for poll 7.
  const long frame = ++S().polls;
  // Requests that arrived in an earlier frame are finished now.
  std::vector<std::shared_ptr<WebRequest>> waiting;
  for (auto& r : S().arrived) {
    if (r->startFrame_ < frame) Private::Show(*r);
    else waiting.push_back(r);
  }
  S().arrived = std::move(waiting);
  // The backend goes before the decoder, so a picture arriving now is already handed over when the
  // decoder is polled.
  if (!S().inFlight.empty()) PollBackend(frame);
  PictureDecoder::Poll();
  auto& decoding = S().decoding;
  // Swept after the decoder's callbacks have run, dropping requests that are done or destroyed.
  decoding.erase(std::remove_if(decoding.begin(), decoding.end(),
                                [](auto& weak) {
                                  auto r = weak.lock();
                                  return !r || r->done_;
                                }),
                 decoding.end());
}

void WebRequest::PollBackend(long frame) {
  WebBackend::current().Poll(S().settled, [frame](int transfer, WebBackend::Result result) {
    auto it = S().inFlight.find(transfer);
    // A transfer no longer in the table was cancelled or dropped, so its result is ignored.
    if (it == S().inFlight.end()) return;
    auto r = it->second.lock();
    S().inFlight.erase(it);
    if (!r) return;
    if (Private::Arrive(r, result.status, std::move(result.body), std::move(result.error), result.seconds) &&
        r->startFrame_ < frame) {
      // Arrive returned true, so this request is the last entry, and popping it keeps the next
      // poll from showing it twice.
      S().arrived.pop_back();
      Private::Show(*r);
    }
  });
}

// Looked up on each call, so a transfer's Start, Poll and Cancel reach the same backend only if
// Set is not called between them.
WebBackend& WebBackend::current() { return S().backend ? *S().backend : PlatformWebBackend(); }

void WebBackend::Set(WebBackend* backend) { S().backend = backend; }

}  // namespace engine
