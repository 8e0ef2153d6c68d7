// The connectivity probe through the runner, against servers of the test's own on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "game/utility/ConnectivityProbe.h"
#include "support/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceRun.h"

using icestand::ConnectivityProbe;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Runs the game with `settings`, calling `everyFrame` each frame; the probe's results come back.
struct ProbeRun : testrun::TraceRun {
  // Filled by the callback below while the script runs, so the list is complete once the
  // constructor returns.
  std::vector<ConnectivityProbe::Result> results;
  ProbeRun(const std::string& script, Json settings, std::function<void()> everyFrame = {}) {
    settings["AdsManager.consentDialogue"] = "null";
    engine::RunOptions options;
    options.settingsJson = settings.dump();
    options.script = script;
    // The driver has to be in place before Start, which plays the whole script and leaves the exit
    // code checked below.
    engine::Input::SetDriver([&] {
      // The probe may not exist yet in the first frames, so each frame looks for it; the check for
      // an empty onResult hooks a given probe once and leaves a callback already set alone.
      if (ConnectivityProbe* probe = ConnectivityProbe::Instance.get(); probe && !probe->onResult)
        probe->onResult = [this](const ConnectivityProbe::Result& r) { results.push_back(r); };
      if (everyFrame) everyFrame();
    });
    Start(options);
    // The lambda refers to everyFrame, a parameter of this constructor, so it must not stay
    // installed after the return.
    engine::Input::SetDriver(nullptr);
    EXPECT_EQ(result.exitCode, 0);
  }
  size_t Probes(const std::string& url) const { return Events("http", "url", url).size(); }
};

// A probe is due each second and gives up after half a second, so one is finished before the next
// starts.
Json ProbeAt(const std::string& address) {
  return {{"ConnectivityProbe.address", address}, {"ConnectivityProbe.intervalSeconds", 1},
          {"ConnectivityProbe.timeoutSeconds", 0.5}};
}

}  // namespace

TEST(ConnectivityProbe, ReportsTheRoundTripOfAnyAnswerAndAFailureWhenNoneComesInTime) {
  LocalHttpServer server;
  server.Route("/ping", 204, "");
  // The two delays lie on either side of the 0.5 s timeout: 200 ms still counts as reached, 2000
  // ms does not.
  server.Route("/slow", LocalHttpServer::Response{200, "", "", 200ms});
  server.Route("/too-slow", LocalHttpServer::Response{200, "", "", 2000ms});
  // Starting a server and stopping it again yields a well-formed local address that no longer
  // answers; the URL is taken while the server still runs.
  LocalHttpServer gone;
  std::string goneUrl = gone.url("/ping");
  gone.Stop();
  struct Case {
    std::string url;
    bool reached;
    int atLeastMs;
    std::string log;
  } cases[] = {
      {server.url("/ping"), true, 0, "ConnectivityProbe: connected to "},
      {server.url("/missing"), true, 0, "ConnectivityProbe: connected to "},  // a 404 is an answer too
      {server.url("/slow"), true, 200, "ConnectivityProbe: connected to "},
      {server.url("/too-slow"), false, 0, "ConnectivityProbe: no connection to "},
      {goneUrl, false, 0, "ConnectivityProbe: no connection to "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    ProbeRun run("wait 2.5\n", ProbeAt(c.url));
    ASSERT_EQ(run.results.size(), 3u);  // at 0, 1 and 2 s
    EXPECT_EQ(run.Probes(c.url), 3u);
    for (auto& r : run.results) {
      EXPECT_EQ(r.reached, c.reached);
      if (c.reached) {
        // For /slow the lower bound of 200 ms shows that the server's delay is part of the
        // measured time; the upper bound is the timeout.
        EXPECT_GE(r.milliseconds, c.atLeastMs);
        EXPECT_LT(r.milliseconds, 500);
      } else {
        EXPECT_FALSE(r.error.empty());
      }
    }
    // One line for the first finding; the same finding again says nothing.
    auto lines = run.Logs("info");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.log + c.url), 1);
  }
}

TEST(ConnectivityProbe, WithNoAddressItSendsNothing) {
  LocalHttpServer server;
  ProbeRun run("wait 3\n", Json::object());
  EXPECT_TRUE(run.results.empty());
  EXPECT_TRUE(run.Events("http").empty());
  // A live probe shows that the empty lists above come from the missing address and not from a
  // missing probe; the check also guards the dereference below.
  ASSERT_TRUE(ConnectivityProbe::Instance.get());
  EXPECT_EQ(ConnectivityProbe::Instance->connection(), ConnectivityProbe::Connection::Unknown);
}

TEST(ConnectivityProbe, CrossPromotionWaitsToDownloadWhileThereIsNoConnection) {
  TempDir dir;
  ::setenv("ICESTAND_DATA_DIR", dir.str().c_str(), 1);
  LocalHttpServer server;
  server.Route("/ping", 200, "");
  server.Route("/data.json", 200, Json{{"interstitialGamesList", {{"interstitialDataList", Json::array()}}}}.dump());
  server.FailFirst("/data.json", 1);  // the first try fails, as it would with no network
  LocalHttpServer gone;
  std::string deadUrl = gone.url("/ping");
  gone.Stop();

  Json settings = ProbeAt(deadUrl);
  settings["CrossPromotion.plistLink"] = server.url("/data.json");
  settings["CrossPromotion.accountName"] = "probe";
  // The connection comes back at 8 s.
  ProbeRun run("wait 12\n", settings, [&] {
    // Frame 480 is 8 s at 60 frames a second; the equality makes the switch once, and the running
    // probe's later checks use the new address.
    if (engine::World::Get().frameCount() == 8 * 60) ConnectivityProbe::Instance->address = server.url("/ping");
  });
  ::unsetenv("ICESTAND_DATA_DIR");

  auto data = run.Events("http", "url", server.url("/data.json"));
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0]["status"], 500);
  EXPECT_GE(data[1]["t"].get<double>(), 8.0);  // not at the 2 s retry: the probe found no connection
  EXPECT_EQ(data[1]["status"], 200);
  auto lines = run.Logs("info");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CrossPromotion: no connection, the download waits for one"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "CrossPromotion: Data loaded in object...."), 1);
}
