// The web-request service against a server of the test's own on 127.0.0.1.
#include <chrono>
#include <future>
#include <thread>

#include "engine/services/ImageCodec.h"
#include "engine/services/Trace.h"
#include "engine/services/WebRequest.h"
#include "engine/services/Worker.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

using engine::WebRequest;

namespace {

// Makes an opaque picture whose colour bytes vary, such as 0, 7, 14 and then 28, 35, 42 for the
// first two pixels. Pixels that were shifted or swapped would therefore show up in a comparison.
engine::Pixels Checker(int w, int h) {
  engine::Pixels p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 251);
  return p;
}

class WebRequestTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The sink outlives this function and writes to the fixture's list, so TearDown removes it
    // before the fixture goes away. Other kinds of trace event are ignored.
    engine::Trace::SetSink([this](const nlohmann::json& e) {
      if (e["ev"] == "http") http.push_back(e);
    });
  }
  void TearDown() override {
    engine::Trace::SetSink(nullptr);
    // Some tests switch settled mode on; it is shared by all requests and must not carry over into
    // the next test.
    WebRequest::SetSettled(false);
    EngineTest::TearDown();
  }
  // Frames until the request is done (the frame loop never waits for the network here).
  static int FramesUntilDone(const std::shared_ptr<WebRequest>& r) {
    // The deadline of 20 seconds keeps a stuck request from hanging the run. The loop can
    // therefore end with the request unfinished, so callers check the request itself afterwards.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frames = 0;
    while (!r->done() && std::chrono::steady_clock::now() < until) {
      Step();
      ++frames;
      // A short pause gives the network time to move on between frames.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return frames;
  }
  std::vector<nlohmann::json> http;
  LocalHttpServer server;
};

TEST_F(WebRequestTest, TextArrivesInALaterFrameWithItsStatusInTheTrace) {
  server.Route("/data.json", 200, R"({"a": 1})");
  auto r = WebRequest::Get(server.url("/data.json"));
  // Nothing is finished inside Get itself; together with the count of frames below, this shows
  // that the answer needs at least one Step.
  EXPECT_FALSE(r->done());
  EXPECT_GT(FramesUntilDone(r), 0);
  ASSERT_TRUE(r->ok()) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->text(), R"({"a": 1})");
  ASSERT_EQ(http.size(), 1u);
  EXPECT_EQ(http[0]["url"], server.url("/data.json"));
  EXPECT_EQ(http[0]["status"], 200);
}

TEST_F(WebRequestTest, SettledRunsFinishEveryRequestInTheNextFrame) {
  WebRequest::SetSettled(true);
  server.Route("/a", 200, "first");
  server.Route("/b", 200, "second");
  auto a = WebRequest::Get(server.url("/a"));
  auto b = WebRequest::Get(server.url("/b"));
  EXPECT_FALSE(a->done());
  // Settled mode makes this one frame wait for both answers, so no loop is needed and the result
  // does not depend on timing.
  Step();
  EXPECT_TRUE(a->ok() && b->ok());
  EXPECT_EQ(a->text() + b->text(), "firstsecond");
}

TEST_F(WebRequestTest, EveryFailureEndsTheRequestWithATextAndTheTraceHoldsTheServersStatus) {
  WebRequest::SetSettled(true);
  // The two sizes stand on either side of the limit: 1048576 bytes pass and 1048577 are refused.
  server.Route("/big", 200, std::string(WebRequest::kMaxTextBytes + 1, 'x'));
  server.Route("/exact", 200, std::string(WebRequest::kMaxTextBytes, 'x'));
  server.Route("/text", 200, "this is not a picture");
  // Each of hop0 to hop5 redirects to the next one and hop6 answers. Starting at hop1 takes five
  // redirects, which is allowed; starting at hop0 takes six, and the request ends with the last
  // 302 in the trace.
  for (int i = 0; i < 6; ++i)
    server.Route("/hop" + std::to_string(i), LocalHttpServer::Response{302, "", "/hop" + std::to_string(i + 1)});
  server.Route("/hop6", 200, "arrived");
  struct Case {
    std::string url;
    WebRequest::Kind kind;
    std::string error;  // a part of the failure's text; empty: succeeds
    int traced;         // the trace's status: the server's answer, 0 when none came
  } cases[] = {
      {server.url("/missing"), WebRequest::Kind::Text, "HTTP status 404", 404},
      {server.url("/big"), WebRequest::Kind::Text, "larger than 1048576 bytes", 200},
      {server.url("/exact"), WebRequest::Kind::Text, "", 200},
      {"HTTP" + server.url("/exact").substr(4), WebRequest::Kind::Text, "", 200},  // a scheme in any case
      {server.url("/text"), WebRequest::Kind::Image, "not an image", 200},
      {server.url("/hop1"), WebRequest::Kind::Text, "", 200},           // five redirects
      {server.url("/hop0"), WebRequest::Kind::Text, "redirect", 302},  // six
      {"ftp://127.0.0.1/file", WebRequest::Kind::Text, "only http and https", 0},
      {"file:///etc/passwd", WebRequest::Kind::Text, "only http and https", 0},
      {"http://127.0.0.1:1/", WebRequest::Kind::Text, "connect", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    // The list gathers events across requests, so it is emptied to check that each request, even
    // one refused for its scheme, leaves exactly one.
    http.clear();
    auto r = WebRequest::Get(c.url, c.kind);
    Step();
    ASSERT_TRUE(r->done());
    ASSERT_EQ(http.size(), 1u);
    EXPECT_EQ(http[0]["status"], c.traced);
    if (c.error.empty()) {
      EXPECT_TRUE(r->ok()) << r->error();
      continue;
    }
    EXPECT_FALSE(r->ok());
    EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    // A failed request hands over no partial text, even when the server answered with 200.
    EXPECT_TRUE(r->text().empty());
  }
}

TEST_F(WebRequestTest, PicturesAreDecodedUpToTheSizeCap) {
  WebRequest::SetSettled(true);
  engine::Pixels small = Checker(3, 2);
  server.Route("/small.png", 200, engine::ImageCodec::EncodePng(small));
  // One pixel over the longest side, next to a picture of exactly 4096 pixels that must pass.
  server.Route("/wide.png", 200, engine::ImageCodec::EncodePng(Checker(engine::ImageCodec::kMaxSide + 1, 1)));
  server.Route("/edge.png", 200, engine::ImageCodec::EncodePng(Checker(engine::ImageCodec::kMaxSide, 1)));
  auto ok = WebRequest::Get(server.url("/small.png"), WebRequest::Kind::Image);
  auto wide = WebRequest::Get(server.url("/wide.png"), WebRequest::Kind::Image);
  auto edge = WebRequest::Get(server.url("/edge.png"), WebRequest::Kind::Image);
  Step();
  ASSERT_TRUE(ok->ok()) << ok->error();
  EXPECT_EQ(ok->image().width, 3);
  EXPECT_EQ(ok->image().height, 2);
  // PNG loses nothing, so the pixels must match byte for byte.
  EXPECT_EQ(ok->image().rgba, small.rgba);
  EXPECT_NE(wide->error().find("4097 x 1 pixels is larger than 4096 x 4096"), std::string::npos) << wide->error();
  EXPECT_TRUE(edge->ok()) << edge->error();
}

// A picture is decoded on the worker: with the worker held up, frames and other requests go on
// and only the picture waits.
TEST_F(WebRequestTest, APictureIsDecodedOffTheFrameAndNoFrameWaitsForIt) {
  std::string png = engine::ImageCodec::EncodePng(Checker(5, 4));
  server.Route("/p.png", 200, png);
  server.Route("/t", 200, "text");
  std::promise<void> release;
  // A shared future can be copied into the job, which a plain one cannot.
  std::shared_future<void> held = release.get_future().share();
  std::thread::id worker;
  // This job occupies the worker until the promise is kept, so the picture's decoding has to queue
  // behind it. It also notes the thread it runs on.
  engine::Worker::Run([held, &worker] { worker = std::this_thread::get_id(), held.wait(); }, [] {});
  bool released = false;
  // Runs once from the test and again from the guard below. The flag matters because setting a
  // promise twice throws.
  auto letGo = [&] {
    if (!released) release.set_value();
    released = true;
  };
  // Declared after the promise and the flag, so it is destroyed before them and can still use
  // both.
  struct Finally {
    std::function<void()> run;
    ~Finally() { run(); }
  } finally{letGo};  // the worker is let go even when an assertion ends the test early

  auto picture = WebRequest::Get(server.url("/p.png"), WebRequest::Kind::Image);
  auto text = WebRequest::Get(server.url("/t"));
  // Text needs no decoding, so it finishes while the worker is blocked.
  EXPECT_GT(FramesUntilDone(text), 0);
  ASSERT_TRUE(text->ok()) << text->error();
  // Waits up to a second for the server to see the picture's request, then runs 30 frames so that
  // the bytes can arrive. Without this, an unfinished picture might only mean a slow download.
  for (int i = 0; i < 200 && server.hits("/p.png") == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (int i = 0; i < 30; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(picture->done());
  // The job ran on a thread of its own, not on the one that steps the frames.
  EXPECT_NE(worker, std::this_thread::get_id());

  letGo();
  FramesUntilDone(picture);
  ASSERT_TRUE(picture->ok()) << picture->error();
  EXPECT_EQ(picture->image().width, 5);
  EXPECT_EQ(picture->png(), png);  // a PNG is kept as it came
}

TEST_F(WebRequestTest, ADroppedRequestIsCancelledAndAResetFailsTheRest) {
  server.Route("/a", 200, "a");
  // The returned pointer is a temporary and dies at the end of this statement, leaving the request
  // without an owner.
  WebRequest::Get(server.url("/a"));  // dropped at once
  auto kept = WebRequest::Get(server.url("/a"));
  engine::World::Get().Reset();
  // The reset ends the request at once, with no frame in between.
  EXPECT_TRUE(kept->done());
  EXPECT_EQ(kept->error(), "cancelled");
  // A few frames give a late answer the chance to appear; neither the dropped nor the cancelled
  // request may leave a trace event.
  Step(5);
  EXPECT_TRUE(http.empty());
}

}  // namespace
