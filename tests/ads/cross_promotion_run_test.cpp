// Cross-promotion end to end: the splash scene's manager, configured by settings, against a
// server on 127.0.0.1, driven by a runner script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/services/ImageCodec.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CrossPromotionManager.h"
#include "support/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceRun.h"

namespace {

using Json = nlohmann::json;

// Makes a PNG of diagonal stripes, the given colour in turn with white, and returns its bytes for
// the server to send.
std::string Picture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  engine::Pixels p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // x + y is constant along a diagonal: sums 0 to 23 take the colour, 24 to 47 are white, and
      // 48 starts the colour again.
      bool stripe = ((x + y) / 24) % 2 == 0;
      p.rgba.insert(p.rgba.end(), {static_cast<uint8_t>(stripe ? r : 255), static_cast<uint8_t>(stripe ? g : 255),
                                   static_cast<uint8_t>(stripe ? b : 255), 255});
    }
  return engine::ImageCodec::EncodePng(p);
}

TEST(CrossPromotionRun, TheSplashManagerLoadsShowsTheInterstitialAndKeepsItsBannerAcrossScenes) {
  TempDir dir;
  ::setenv("ICESTAND_DATA_DIR", dir.str().c_str(), 1);
  LocalHttpServer server;
  // The first interstitial belongs to a game listed as installed below, and its picture has no
  // route. It must be passed over without a request, while the second entry keeps its place,
  // number 1.
  Json data = {{"interstitialGamesList",
                {{"interstitialDataList",
                  {{{"storeID", "com.maker.installed"}, {"portraitImagePath", server.url("/never.png")}},
                   {{"storeID", "com.maker.berries"}, {"portraitImagePath", server.url("/tall.png")}}}}}},
               {"bannerGamesList",
                {{"bannerRefreshTime", 5},
                 {"bannerDataList", {{{"storeID", "com.maker.berries"}, {"portraitImagePath", server.url("/wide.png")}}}}}}};
  server.Route("/data.json", 200, data.dump());
  server.Route("/tall.png", 200, Picture(270, 480, 255, 140, 190));
  server.Route("/wide.png", 200, Picture(320, 50, 120, 190, 255));

  engine::RunOptions options;
  options.settingsJson = Json{{"CrossPromotion.plistLink", server.url("/data.json")},
                              {"CrossPromotion.accountName", "run"},
                              {"CrossPromotion.installed", "com.maker.installed"},
                              // No age dialog: the splash moves on after its 3 s.
                              {"AdsManager.consentDialogue", "null"}}
                             .dump();
  options.screenshotsDir = dir.str();
  // The first wait leaves time for the data file and both pictures. The wait of 3.5 s carries the
  // run past the splash's 3 s, so the last dump and tap meet the banner in the menu scene.
  options.script = R"(wait 0.5
send @CrossPromotionManager ShowCrossPromotionInterstitialAD
dump @CrossPromotion/Canvas/Interstitial
shot interstitial.png
tap @CrossPromotion/Canvas/Interstitial/Close
dump @CrossPromotion/Canvas/Interstitial
send @CrossPromotionManager ShowCrossPromotionBannerAD
wait 3.5
dump @CrossPromotion/Canvas/BottomBanner
shot banner.png
tap @CrossPromotion/Canvas/BottomBanner
)";
  // The data folder has to be set before the run begins, and is unset straight after it so that
  // later tests do not inherit this one's folder.
  testrun::TraceRun run(options);
  ::unsetenv("ICESTAND_DATA_DIR");
  ASSERT_EQ(run.result.exitCode, 0);

  std::vector<Json> http = run.Events("http"), dumps = run.Events("dump"), urls = run.Events("url");
  std::vector<std::string> lines = run.Logs("info"), errors = run.Errors();
  bool menu = run.SceneTime("mainMenu") >= 0;
  // front() is evaluated only when the check fails, so it is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(http.size(), 3u);
  EXPECT_EQ(http[0]["url"], server.url("/data.json"));
  for (auto& h : http) EXPECT_EQ(h["status"], 200);
  EXPECT_EQ(server.hits("/never.png"), 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Image 1 Loaded Successfully."), lines.end());
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0]["active"], true);
  EXPECT_EQ(dumps[1]["active"], false);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "CrossPromotion: Closing interstitial AD CP"), lines.end());
  EXPECT_TRUE(menu);
  EXPECT_EQ(dumps[2]["active"], true);  // the banner outlives the splash scene
  EXPECT_EQ(dumps[2]["sprite"], "Banner0");
  ASSERT_EQ(urls.size(), 1u);
  // The banner tap is the only one that opens a link; closing the interstitial opens none.
  EXPECT_EQ(urls[0]["url"], "market://details?id=com.maker.berries");
}

// The script sends to AdsManager alone, and the provider setting makes it pass the requests on.
// The dumps then look at the cross-promotion canvas, to see that they arrived there.
TEST(CrossPromotionRun, AsTheFacadesProviderItShowsTheInterstitialAndTheBannerAtTheFacadesPlacement) {
  TempDir dir;
  ::setenv("ICESTAND_DATA_DIR", dir.str().c_str(), 1);
  LocalHttpServer server;
  // No refresh time is given, so the default of 10 s holds and no second rotation falls within the
  // script.
  Json data = {{"interstitialGamesList",
                {{"interstitialDataList", {{{"storeID", "com.maker.berries"}, {"portraitImagePath", server.url("/tall.png")}}}}}},
               {"bannerGamesList",
                {{"bannerDataList", {{{"storeID", "com.maker.berries"}, {"portraitImagePath", server.url("/wide.png")}}}}}}};
  server.Route("/data.json", 200, data.dump());
  server.Route("/tall.png", 200, Picture(27, 48, 255, 140, 190));
  server.Route("/wide.png", 200, Picture(32, 5, 120, 190, 255));

  engine::RunOptions options;
  options.settingsJson = Json{{"CrossPromotion.plistLink", server.url("/data.json")},
                              {"CrossPromotion.accountName", "facade"},
                              {"AdsManager.accountName", "GooglePlay"},
                              {"AdsManager.userConsent", "None"},
                              {"AdsManager.provider", "CrossPromotion"}}
                             .dump();
  // A banner comes up a tenth of a second after it is asked for, hence the 0.2 s waits before
  // those dumps. Hiding works at once, so the dump after HideBanner has no wait. The last two
  // dumps look at both places, to see the banner leave the bottom when it goes to the top.
  options.script = R"(wait 0.5
send @AdsManager ShowInterstitial
dump @CrossPromotion/Canvas/Interstitial
tap @CrossPromotion/Canvas/Interstitial/Close
wait 0.2
dump @CrossPromotion/Canvas/BottomBanner
send @AdsManager HideBanner
dump @CrossPromotion/Canvas/BottomBanner
send @AdsManager ShowHideBanner
wait 0.2
dump @CrossPromotion/Canvas/BottomBanner
send @AdsManager ShowBannerAtTop
wait 0.2
dump @CrossPromotion/Canvas/BottomBanner
dump @CrossPromotion/Canvas/TopBanner
)";
  testrun::TraceRun run(options);
  ::unsetenv("ICESTAND_DATA_DIR");
  ASSERT_EQ(run.result.exitCode, 0);

  std::vector<bool> shown;
  for (auto& d : run.Events("dump")) shown.push_back(d["active"]);
  // In script order: the interstitial, the bottom banner, the same hidden, shown again, gone after
  // the move, and the top banner.
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, false, true}));
  std::vector<std::string> lines = run.Logs("info"), errors = run.Errors();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "AdsManager : Loading Banner Ad... AdsManager (CrossPromotionAdsProvider)"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Banner"), lines.end());
  EXPECT_TRUE(run.Events("ad").empty());  // the ad network is never asked

  auto* facade = icestand::AdsManager::Instance.get();
  ASSERT_NE(facade, nullptr);
  ASSERT_NE(facade->provider(), nullptr);
  EXPECT_EQ(facade->provider()->ToString(), "AdsManager (CrossPromotionAdsProvider)");
  // Showing the interstitial does not use it up: it is still available after the script has shown
  // and closed it. Rewarded ads are not offered, which the provider reports by returning false.
  EXPECT_TRUE(facade->CheckInterstitialIsAvailable());
  EXPECT_FALSE(facade->CheckRewardIsAvailable());
  EXPECT_FALSE(facade->provider()->ShowRewardedAd({}, {}, {}));
}

}  // namespace
