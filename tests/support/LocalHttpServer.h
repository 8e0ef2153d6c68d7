/*
 * Serves canned HTTP answers to a test from a background thread, so client code can be run against
 * real sockets. The constructor opens the listener and starts the thread, which polls, accepts,
 * reads one request, looks up its answer and closes the connection. The test thread may add routes
 * or failures and read the counts meanwhile, since the maps share a mutex and the flag and total
 * are atomic. Check running() before using url(), because a failed setup leaves the port at 0.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A small HTTP/1.1 server for tests, on 127.0.0.1 at a port of its own, in a thread of the test
// process. It answers GET requests from a table of routes (404 otherwise), one connection at a
// time, and stops by itself after `maxRequests` requests, after `lifetime`, or when it is destroyed.
class LocalHttpServer {
 public:
  // Brace initialisers below rely on this field order: status, body, location, delay.
  struct Response {
    int status = 200;
    std::string body;
    std::string location;  // a redirect's target
    std::chrono::milliseconds delay{0};  // a slow server: the wait before it answers
  };

  explicit LocalHttpServer(int maxRequests = 100, std::chrono::seconds lifetime = std::chrono::seconds(60))
      : maxRequests_(maxRequests), deadline_(std::chrono::steady_clock::now() + lifetime) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back, so servers in
    // parallel tests don't collide.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    // Set before the thread starts and not changed afterwards, so it can be read without the lock.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() { Stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Also turns false once the request or time limit has ended the serving loop.
  bool running() const { return port_ != 0 && !stop_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  void Route(const std::string& path, Response response) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(response);
  }
  void Route(const std::string& path, int status, std::string body) { Route(path, Response{status, std::move(body), "", {}}); }
  // The next `count` requests for `path` are answered with `status` before its route answers.
  void FailFirst(const std::string& path, int count, int status = 500) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_[path] = {count, status};
  }
  // Counts requests that got a 404 or a planned failure too. The path is matched as sent,
  // including any query string.
  int hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  int total() const { return total_; }

  // The thread is joined before the listener is closed, so it never polls a closed descriptor. A
  // second call finds nothing left to do.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

 private:
  void Serve() {
    while (!stop_ && total_ < maxRequests_ && std::chrono::steady_clock::now() < deadline_) {
      pollfd p{listener_, POLLIN, 0};
      // The 50 ms timeout brings the loop back to its stop, count and deadline checks even when
      // nobody connects.
      if (::poll(&p, 1, 50) <= 0) continue;
      int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Answer(client);
      ::close(client);
    }
    stop_ = true;
  }

  void Answer(int client) {
    std::string request;
    char buffer[4096];
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 &&
           std::chrono::steady_clock::now() < until) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4,
    // "/a". Without a second space the request is dropped, unanswered and uncounted.
    size_t a = request.find(' '), b = a == std::string::npos ? a : request.find(' ', a + 1);
    if (b == std::string::npos) return;
    std::string path = request.substr(a + 1, b - a - 1);
    ++total_;
    Response response{404, "not found", "", {}};
    {
      // The answer is copied out under the lock, so the delay and the sending below don't hold up
      // Route() or hits().
      std::lock_guard<std::mutex> lock(mutex_);
      ++hits_[path];
      auto failure = failures_.find(path);
      auto route = routes_.find(path);
      // Planned failures come before the route: after FailFirst(path, 2, 503) two requests get 503
      // and the third gets the route's answer.
      if (failure != failures_.end() && failure->second.first > 0) {
        --failure->second.first;
        response = {failure->second.second, "failure", "", {}};
      } else if (route != routes_.end()) {
        response = route->second;
      }
    }
    // Stop() cuts a long delay short, and the answer is then sent at once.
    for (auto until = std::chrono::steady_clock::now() + response.delay; !stop_ && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A HEAD is answered with the headers alone.
    bool head = request.compare(0, 5, "HEAD ") == 0;
    std::string headers = "HTTP/1.1 " + std::to_string(response.status) + " Status\r\nContent-Length: " +
                       std::to_string(response.body.size()) + "\r\nConnection: close\r\n";
    if (!response.location.empty()) headers += "Location: " + response.location + "\r\n";
    std::string out = headers + "\r\n" + (head ? "" : response.body);
    // send may take only part of the data, so the loop continues from what was sent. MSG_NOSIGNAL
    // turns a client that hung up into an error return instead of a SIGPIPE that would end the
    // test process.
    for (size_t sent = 0; sent < out.size();) {
      ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  int maxRequests_;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> stop_{false};
  std::atomic<int> total_{0};
  mutable std::mutex mutex_;
  std::map<std::string, Response> routes_;
  // Per path, the failures still to give and their status.
  std::map<std::string, std::pair<int, int>> failures_;
  std::map<std::string, int> hits_;
  std::thread thread_;
};
