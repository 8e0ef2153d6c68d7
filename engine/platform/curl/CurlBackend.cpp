// Web requests on the desktop: libcurl's multi interface, driven from the frame loop (no threads,
// no waiting unless a settled run asks for it).
#include <curl/curl.h>

#include <map>
#include <memory>

#include "engine/services/WebRequest.h"

namespace engine {

namespace {

constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 60;
constexpr int kSettleWaitMs = 100;

// Transfers live in transfers_ under ids counted from 1, from Start until they finish, are
// cancelled or the backend is destroyed. The caller gets each result through the callback it
// passes to Poll.
class CurlBackend : public WebBackend {
 public:
  CurlBackend() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }
  ~CurlBackend() override {
    // Easy handles have to leave the multi handle before it is cleaned up, and the global cleanup
    // comes last.
    for (auto& [id, t] : transfers_) Release(*t);
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  int Start(const Request& request) override {
    int id = nextId_++;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->maxBytes = request.maxBytes;
    t->easy = curl_easy_init();
    // A request that cannot be set up still gets an id; its error is delivered by the next Poll,
    // so Start itself does not report failure.
    if (!t->easy || !Configure(*t, request)) {
      t->failure = t->failure.empty() ? "cannot set up the request" : t->failure;
      failedAtStart_.push_back(id);
    } else {
      curl_multi_add_handle(multi_, t->easy);
    }
    transfers_[id] = std::move(t);
    return id;
  }

  void Cancel(int transfer) override {
    auto it = transfers_.find(transfer);
    // An id already finished or not known is ignored. A cancelled transfer gets no callback.
    if (it == transfers_.end()) return;
    Release(*it->second);
    transfers_.erase(it);
  }

  void Poll(bool settle, const Finished& finished) override {
    for (int id : failedAtStart_) {
      auto it = transfers_.find(id);
      // Cancelled between Start and this poll: no result is due.
      if (it == transfers_.end()) continue;
      Result r;
      // Copied out first, because Cancel destroys the Transfer.
      r.error = it->second->failure;
      Cancel(id);
      finished(id, std::move(r));
    }
    failedAtStart_.clear();
    for (;;) {
      int running = 0;
      curl_multi_perform(multi_, &running);
      Collect(finished);
      // A normal frame makes one pass and returns; a settled run repeats until curl reports
      // nothing running, waiting up to 100 ms for activity between passes.
      if (!settle || running == 0) break;
      curl_multi_poll(multi_, nullptr, 0, kSettleWaitMs, nullptr);
    }
  }

 private:
  struct Transfer {
    int id = 0;
    CURL* easy = nullptr;
    size_t maxBytes = 0;
    bool tooLarge = false;
    std::string body;
    std::string failure;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // With a limit of 10 and 8 bytes held, a chunk of 3 is refused whole. Returning fewer bytes
    // than offered makes curl fail the transfer, and tooLarge lets Collect name the real reason.
    if (t->body.size() + n > t->maxBytes) {
      t->tooLarge = true;
      return 0;  // ends the transfer
    }
    t->body.append(data, n);
    return n;
  }

  // Sets options in a chain that stops at the first refusal. Curl keeps the pointers to t and its
  // error buffer, so t must stay at one address until its handle is released; holding it by
  // unique_ptr in the map ensures that.
  bool Configure(Transfer& t, const Request& request) {
    CURL* e = t.easy;
    bool ok = curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Redirects are held to the same two schemes as the first address.
    ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT, kTotalTimeoutSeconds) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    // Lets curl refuse a body early by its announced length; Write still counts the bytes, for
    // replies that announce none.
    ok = ok && curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlBackend::Write) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, &t) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_USERAGENT, "icestand") == CURLE_OK;
    if (request.head) ok = ok && curl_easy_setopt(e, CURLOPT_NOBODY, 1L) == CURLE_OK;
    // Replaces the general limit in CURLOPT_TIMEOUT; it is set later because the last of the two
    // wins.
    if (request.timeoutMs > 0) ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs)) == CURLE_OK;
    return ok;
  }

  void Collect(const Finished& finished) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      if (!t) continue;
      Result r;
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      r.status = static_cast<int>(status);
      curl_off_t micros = 0;
      if (curl_easy_getinfo(t->easy, CURLINFO_TOTAL_TIME_T, &micros) == CURLE_OK) r.seconds = micros / 1e6;
      // Read before Cancel, since removing the handle invalidates msg.
      CURLcode code = msg->data.result;
      // The size checks come first, as a body refused by Write arrives here as a general write
      // error.
      if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "body larger than " + std::to_string(t->maxBytes) + " bytes";
      } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        if (t->errorText[0]) r.error += std::string(": ") + t->errorText;
      } else {
        r.body = std::move(t->body);
      }
      // The id is copied because Cancel frees t. By the time of the callback the transfer is gone
      // from the map.
      int id = t->id;
      Cancel(id);
      finished(id, std::move(r));
    }
  }

  void Release(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  CURLM* multi_ = nullptr;
  int nextId_ = 1;
  std::map<int, std::unique_ptr<Transfer>> transfers_;
  std::vector<int> failedAtStart_;
};

}  // namespace

WebBackend& PlatformWebBackend() {
  // Built on the first call and kept until the program exits.
  static CurlBackend backend;
  return backend;
}

}  // namespace engine
