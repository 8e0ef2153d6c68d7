// Web requests in the browser: the page's own HTTP client (XMLHttpRequest through Emscripten's
// async wget), finished in a later frame. The browser cannot wait, so a settled poll hands over
// what has ended so far.
#include <emscripten.h>

#include <map>
#include <string>
#include <vector>

#include "engine/services/WebRequest.h"

namespace engine {

namespace {

class FetchBackend : public WebBackend {
 public:
  int Start(const Request& request) override {
    const std::string& url = request.url;  // a web address: WebRequest passes no other
    int id = nextId_++;
    Pending& p = pending_[id];
    p.maxBytes = request.maxBytes;
    p.startedMs = emscripten_get_now();
    p.timeoutMs = request.timeoutMs;
    p.handle = emscripten_async_wget2_data(url.c_str(), request.head ? "HEAD" : "GET", "",
                                           reinterpret_cast<void*>(static_cast<intptr_t>(id)),
                                           1, &FetchBackend::Loaded, &FetchBackend::Failed, nullptr);
    return id;
  }

  void Cancel(int transfer) override {
    auto it = pending_.find(transfer);
    if (it == pending_.end()) return;
    if (it->second.handle > 0 && !it->second.ended) emscripten_async_wget2_abort(it->second.handle);
    pending_.erase(it);
  }

  void Poll(bool, const Finished& finished) override {
    // The browser's requests have no time limit of their own.
    double now = emscripten_get_now();
    for (auto& [id, p] : pending_)
      if (!p.ended && p.timeoutMs > 0 && now - p.startedMs > p.timeoutMs) {
        if (p.handle > 0) emscripten_async_wget2_abort(p.handle);
        p.ended = true;
        p.result = {};
        p.result.error = "timed out after " + std::to_string(p.timeoutMs) + " ms";
        p.result.seconds = (now - p.startedMs) / 1000;
        ended_.push_back(id);
      }
    std::vector<int> ended;
    ended.swap(ended_);
    for (int id : ended) {
      auto it = pending_.find(id);
      if (it == pending_.end()) continue;
      Result r = std::move(it->second.result);
      pending_.erase(it);
      finished(id, std::move(r));
    }
  }

  static FetchBackend& Get() {
    static FetchBackend backend;
    return backend;
  }

 private:
  struct Pending {
    int handle = 0;
    size_t maxBytes = 0;
    double startedMs = 0;
    int timeoutMs = 0;
    bool ended = false;
    Result result;
  };

  static void End(void* arg, Result result) {
    FetchBackend& self = Get();
    int id = static_cast<int>(reinterpret_cast<intptr_t>(arg));
    auto it = self.pending_.find(id);
    if (it == self.pending_.end() || it->second.ended) return;  // cancelled, or given up on
    it->second.ended = true;
    result.seconds = (emscripten_get_now() - it->second.startedMs) / 1000;
    it->second.result = std::move(result);
    self.ended_.push_back(id);
  }
  static void Loaded(unsigned, void* arg, void* data, unsigned size) {
    Result r;
    r.status = 200;
    auto it = Get().pending_.find(static_cast<int>(reinterpret_cast<intptr_t>(arg)));
    if (it != Get().pending_.end() && size > it->second.maxBytes)
      r.error = "body larger than " + std::to_string(it->second.maxBytes) + " bytes";
    else
      r.body.assign(static_cast<const char*>(data), size);
    End(arg, std::move(r));
  }
  // A response that is not a success comes with its status; none at all is a transport failure.
  static void Failed(unsigned, void* arg, int status, const char* text) {
    Result r;
    r.status = status;
    if (status <= 0) r.error = std::string("request failed") + (text && *text ? ": " + std::string(text) : "");
    End(arg, std::move(r));
  }

  std::map<int, Pending> pending_;
  std::vector<int> ended_;
  int nextId_ = 1;
};

}  // namespace

WebBackend& PlatformWebBackend() { return FetchBackend::Get(); }

}  // namespace engine
