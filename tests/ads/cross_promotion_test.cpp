// Cross-promotion: downloads, the device cache, skipped games, retries, the interstitial and the banner.
#include <gmock/gmock.h>

#include "ads/CrossPromotionFixture.h"
#include <stb/stb_image_write.h>

#include "engine/core/Assets.h"
#include "engine/media/AudioListener.h"
#include "engine/services/TextFile.h"
#include "engine/view/Camera.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using icestand::CrossPromotionManager;
using ::testing::ElementsAre;

namespace {

std::string ReadAll(const std::string& path) {
  std::string bytes, error;
  engine::ReadTextFile(path, size_t{64} << 20, bytes, error);
  return bytes;
}

TEST_F(CrossPromotionTest, FirstLaunchFetchesAndCachesTheNextOneReadsTheCacheWithTheServerGone) {
  Serve({"com.maker.one", "com.maker.two"}, {"com.maker.three"});
  Launch();
  Step(6);
  EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_TRUE(manager->IsCrossPromotionBannerIsLoaded());
  EXPECT_THAT(manager->interstitialStoreID, ElementsAre("com.maker.one", "com.maker.two"));
  EXPECT_THAT(manager->bannerStoreID, ElementsAre("com.maker.three"));
  for (const char* line : {"CrossPromotion: No file found! Loading  from server", "CrossPromotion: Loading Data from server...",
                           "CrossPromotion: Data loaded in object....",
                           "CrossPromotion: Interstitial Data found! Loading started..",
                           "CrossPromotion: Banner Data found! Loading started..",
                           "CrossPromotion: Reading Interstitial AD Image from Server...", "Image 0 Loaded Successfully.",
                           "Image 1 Loaded Successfully.", "CrossPromotion: All Interstitial AD Images Loaded From Server!",
                           "CrossPromotion: Reading Banner AD Image from Server...",
                           "CrossPromotion: Banner Image 0 Loaded Successfully.",
                           "CrossPromotion: All Banner AD Images Loaded From Server!"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_TRUE(log.errors().empty());
  std::string text, error;
  ASSERT_TRUE(icestand::CommonLinkSave::Decode(ReadAll(CachePath("CommonLink.save")), text, error)) << error;
  EXPECT_EQ(text, DataFile({"com.maker.one", "com.maker.two"}, {"com.maker.three"}));
  engine::Pixels cached;
  ASSERT_TRUE(engine::ImageCodec::Decode(ReadAll(CachePath("Interstitial1.png")), cached, error)) << error;
  // The pictures served differ in width by position, 10 for number 0 and 11 for number 1, so the
  // width tells whether the right picture landed in the right file.
  EXPECT_EQ(cached.width, 11);
  EXPECT_TRUE(Cached("Interstitial0.png") && Cached("Banner0.png"));
  EXPECT_FALSE(Cached("CommonLink.save.tmp"));

  int requests = server.total();
  server.Stop();
  // Some lines are the same in both launches, such as the one for banner image 0, so the old ones
  // must go before the new ones are checked.
  log.Clear();
  Launch();
  Step(8);  // each cached picture is decoded on the worker
  EXPECT_EQ(server.total(), requests);
  EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_TRUE(manager->IsCrossPromotionBannerIsLoaded());
  ASSERT_EQ(manager->interstitialSprites.size(), 2u);
  EXPECT_EQ(manager->interstitialSprites[1]->width, 11);
  EXPECT_EQ(manager->bannerSprites[0]->width, 10);
  for (const char* line : {"CrossPromotion: File Found! Loading from file",
                           "CrossPromotion: Reading Interstitial AD Image from local...",
                           "CrossPromotion: Interstitial Image 1 Loaded Successfully.",
                           "CrossPromotion: All Interstitial AD Images Loaded From Local!",
                           "CrossPromotion: Reading banner AD Image from local...",
                           "CrossPromotion: Banner Image 0 Loaded Successfully.",
                           "CrossPromotion: All Banner AD Images Loaded From Local!"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_TRUE(log.errors().empty());

  // Loading again appends nothing and keeps the flags.
  manager->LoadCrossPromotionData();
  EXPECT_EQ(manager->interstitialSprites.size(), 2u);
  EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
}

TEST_F(CrossPromotionTest, PicturesAreCachedAsPngADownloadedPngAsItCame) {
  Serve({"com.maker.one", "com.maker.two"}, {});
  std::string jpeg;
  std::vector<uint8_t> rgb(16 * 8 * 3, 90);
  // stb may hand over the JPEG in several pieces, so each piece is appended. The lambda captures
  // nothing because stb takes a plain function pointer; the string reaches it through the context
  // argument.
  stbi_write_jpg_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
                         &jpeg, 16, 8, 3, rgb.data(), 90);
  // This replaces the route made by Serve, so it has to follow it. The address still ends in .png
  // while the body is a JPEG: the kind is told from the bytes, not from the name.
  server.Route("/i1.png", 200, jpeg);
  Launch();
  Step(8);
  ASSERT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  // The PNG is stored byte for byte as served; the JPEG is stored as a PNG with the same 16 x 8
  // pixels.
  EXPECT_EQ(ReadAll(CachePath("Interstitial0.png")), Png(10, 6));
  std::string cached = ReadAll(CachePath("Interstitial1.png")), error;
  EXPECT_TRUE(engine::ImageCodec::IsPng(cached));
  engine::Pixels pixels;
  ASSERT_TRUE(engine::ImageCodec::Decode(cached, pixels, error)) << error;
  EXPECT_EQ(pixels.width, 16);
  EXPECT_EQ(pixels.height, 8);
}

TEST_F(CrossPromotionTest, OwnAndInstalledGamesAreSkippedWithGapsAndOneUninstalledSinceStopsTheCachedLoad) {
  Set("CrossPromotion.installed", "com.other.app, com.maker.installed");
  Serve({"com.icestand.game", "com.maker.one", "com.maker.installed", "com.maker.two"}, {"com.icestand.game"});
  Launch();
  Step(8);
  // Two numberings are at work. The lists in memory are packed, so the two games used sit at 0 and
  // 1, while cache files keep the entry's place in the data file, here 1 and 3. A change that
  // mixed them would read the wrong picture after a skip.
  EXPECT_THAT(manager->interstitialStoreID, ElementsAre("com.maker.one", "com.maker.two"));
  EXPECT_FALSE(Cached("Interstitial0.png") || Cached("Interstitial2.png") || Cached("Banner0.png"));
  EXPECT_TRUE(Cached("Interstitial1.png") && Cached("Interstitial3.png"));
  EXPECT_EQ(server.hits("/i0.png") + server.hits("/i2.png") + server.hits("/b0.png"), 0);
  EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_TRUE(manager->IsCrossPromotionBannerIsLoaded());
  // Loaded means that loading came to its end, not that there is something to show: with the only
  // banner skipped, the flag is set and the list is empty.
  EXPECT_TRUE(manager->bannerSprites.empty());
  EXPECT_TRUE(log.errors().empty());  // the desktop's list answers without an error line

  // Entry 2 now counts as not installed, but its picture was skipped last time and is not in the
  // cache. The cached load goes through in order, so it takes entry 1, fails to open number 2 and
  // stops there, leaving number 3 unread although its file exists.
  Set("CrossPromotion.installed", "");
  log.Clear();
  Launch();
  Step(8);  // each cached picture is decoded on the worker
  EXPECT_THAT(manager->interstitialStoreID, ElementsAre("com.maker.one"));
  EXPECT_FALSE(manager->IsCrossPromotionInterstitialIsLoaded());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], ::testing::StartsWith("CrossPromotion: Exception : cannot open "));
  EXPECT_THAT(log.errors()[0], ::testing::HasSubstr("Interstitial2.png"));
}

TEST_F(CrossPromotionTest, UprightPortraitLoadsThePortraitPictureEveryOtherOrientationTheLandscapeOne) {
  Serve({"com.maker.one"}, {"com.maker.two"});
  struct Case {
    const char* orientation;
    bool portrait;
  } cases[] = {{"Portrait", true}, {"PortraitUpsideDown", false}, {"LandscapeLeft", false}, {"LandscapeRight", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    Set("screenOrientation", c.orientation);
    // With one shared folder the second case would find the first one's data file and make no
    // request for it.
    Set("CrossPromotion.accountName", c.orientation);  // a cache folder each
    // Hits add up over the four cases, so each case compares against the counts from before its
    // own launch. The 2 expected below is one interstitial and one banner.
    int portrait = server.hits("/i0.png") + server.hits("/b0.png");
    int landscape = server.hits("/li0.png") + server.hits("/lb0.png");
    Launch();
    Step(8);
    EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
    EXPECT_EQ(server.hits("/i0.png") + server.hits("/b0.png") - portrait, c.portrait ? 2 : 0);
    EXPECT_EQ(server.hits("/li0.png") + server.hits("/lb0.png") - landscape, c.portrait ? 0 : 2);
  }
}

TEST_F(CrossPromotionTest, FailedDownloadsAreRetriedAfterAPauseThatDoublesNotAtOnce) {
  Serve({"com.maker.one"}, {});
  // Four failures of the data file cost 1 + 2 + 4 + 8 = 15 s, and two of the picture 1 + 2 = 3 s
  // more, so the 25 s below cover the whole series of about 18 s.
  server.FailFirst("/data.json", 4);
  server.FailFirst("/i0.png", 2, 404);
  std::vector<float> dataAttempts, imageFailures;
  // The sink notes engine time as each line is logged: data attempts are timed at their start,
  // pictures at their failure. It holds references to the two local lists, so it has to be removed
  // before they go out of scope.
  int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& line) {
    if (line == "CrossPromotion: Loading Data from server...") dataAttempts.push_back(engine::Time::time());
    if (line == "CrossPromotion: Unable to load Interstitial image from server!") imageFailures.push_back(engine::Time::time());
  });
  Launch();
  Seconds(25);
  engine::Log::RemoveSink(sink);
  ASSERT_EQ(dataAttempts.size(), 5u);
  const float pauses[] = {1, 2, 4, 8};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(dataAttempts[i + 1] - dataAttempts[i], pauses[i], 0.05f) << i;
  ASSERT_EQ(imageFailures.size(), 2u);
  EXPECT_NEAR(imageFailures[1] - imageFailures[0], 1, 0.05f);  // a fresh series for the pictures
  EXPECT_EQ(server.hits("/i0.png"), 3);
  std::vector<std::string> errors = log.errors();
  EXPECT_EQ(errors.size(), 6u);  // the same line on each failure
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "CrossPromotion: Unable to Load Cross promotion! Check your URL!"), 4);
  EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_TRUE(Cached("Interstitial0.png"));
}

TEST_F(CrossPromotionTest, AnUnreadableCacheGoesToTheServerAndOneThatDoesNotParseIsKeptAside) {
  Serve({"com.maker.one"}, {});
  // The first row fails to decode as a record. The second is a well-formed record around JSON that
  // breaks off, so it gets past Decode and fails in the parser. Only the second is kept aside.
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
    bool keptAside;
  } cases[] = {
      {"broken record", "not a serialized record",
       "CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>", false},
      {"text that does not parse", icestand::CommonLinkSave::Encode("{\"interstitialGamesList\": "),
       "CrossPromotion: the cached data file does not parse; kept as ", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away the data file and picture cached by the row before, so that each row starts from
    // its damaged file alone.
    std::filesystem::remove_all(dir.file("CrossPromotionData"));
    std::string error;
    ASSERT_TRUE(engine::Files::WriteAtomically(CachePath("CommonLink.save"), c.bytes, error)) << error;
    int before = server.hits("/data.json");
    log.Clear();
    Launch();
    Step(8);
    EXPECT_EQ(server.hits("/data.json"), before + 1);
    EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
    std::vector<std::string> errors = log.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.back(), ::testing::StartsWith(c.error));
    std::vector<std::string> aside;
    // rfind with position 0 can match only at the start, so this collects the names that begin
    // with the prefix, whatever follows it.
    for (auto& f : std::filesystem::directory_iterator(CachePath("")))
      if (f.path().filename().string().rfind("CommonLink.save.corrupt-", 0) == 0) aside.push_back(f.path());
    ASSERT_EQ(aside.size(), c.keptAside ? 1u : 0u);
    if (c.keptAside) {
      EXPECT_EQ(ReadAll(aside[0]), c.bytes);
    }
    std::string text;
    EXPECT_TRUE(icestand::CommonLinkSave::Decode(ReadAll(CachePath("CommonLink.save")), text, error)) << error;
  }
}

TEST_F(CrossPromotionTest, APictureNeitherPngNorJpegOrOverItsCapIsRefusedAndRetriedLikeAFailedDownload) {
  Serve({"com.maker.one", "com.maker.two"}, {});
  Set("CrossPromotion.maxPictureMiB", "1");
  server.Route("/i0.png", 200, "P6\n1024 1024\n65535\n");  // once a crash in the decoder
  // 600 * 600 pixels at 4 bytes are 1440000 bytes, or 1.37 MiB, over the limit of 1. The limit is
  // on the decoded size, not on the length of the PNG.
  server.Route("/i1.png", 200, Png(600, 600));            // 1.4 MiB decoded
  Launch();
  // Attempts fall at 0 s and 1 s, and the next would come at 3 s, so two seconds see two. Pictures
  // are fetched one after the other, so number 1 has to wait while number 0 keeps failing.
  Seconds(2);
  EXPECT_EQ(server.hits("/i0.png"), 2);
  EXPECT_THAT(log.errors(), ElementsAre("CrossPromotion: Unable to load Interstitial image from server!",
                                        "CrossPromotion: Unable to load Interstitial image from server!"));
  EXPECT_FALSE(Cached("Interstitial0.png"));
  server.Route("/i0.png", 200, Png(12, 6));
  log.Clear();
  Seconds(8);
  EXPECT_EQ(manager->interstitialSprites.size(), 1u);
  EXPECT_FALSE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_GE(server.hits("/i1.png"), 2);
  EXPECT_THAT(log.errors(), ::testing::Each(
      "CrossPromotion: picture refused: picture of 600 x 600 pixels (1.4 MiB decoded) is over the limit of 1 MiB"));
  EXPECT_FALSE(Cached("Interstitial1.png"));

  // The same bytes in the cache folder end the cached load with one line.
  std::string error;
  // The server now has a good picture at /i0.png, so the empty sprite list below also shows that a
  // bad cached picture is not replaced from the server within these steps.
  ASSERT_TRUE(engine::Files::WriteAtomically(CachePath("Interstitial0.png"), "P6\n1024 1024\n65535\n", error));
  ASSERT_TRUE(engine::Files::WriteAtomically(CachePath("CommonLink.save"),
                                             icestand::CommonLinkSave::Encode(DataFile({"com.maker.one"}, {})), error));
  log.Clear();
  Launch();
  Step(8);  // each cached picture is decoded on the worker
  EXPECT_THAT(log.errors(), ElementsAre("CrossPromotion: Exception : not an image: neither PNG nor JPEG"));
  EXPECT_TRUE(manager->interstitialSprites.empty());
}

TEST_F(CrossPromotionTest, EntriesPastTheCapAreUnusedAndPicturesStopAtTheBudgetForAll) {
  Serve({"a.1", "a.2", "a.3", "a.4", "a.5"}, {"b.1", "b.2", "b.3", "b.4"});
  // 300 * 300 * 4 = 360000 bytes. Two pictures make 703 KiB; a third would bring 1055 KiB, over
  // the 1024 of the budget.
  for (int i = 0; i < 5; ++i) server.Route("/i" + std::to_string(i) + ".png", 200, Png(300, 300));  // 352 KiB each
  Set("CrossPromotion.maxEntries", "3");
  Set("CrossPromotion.maxPicturesMiB", "1");
  Launch();
  Step(20);
  // Interstitials first: two fit, the third would pass 1 MiB; the banners' small ones still fit.
  EXPECT_THAT(manager->interstitialStoreID, ElementsAre("a.1", "a.2"));
  // Running out of budget ends the interstitials normally: the flag is set and the refused picture
  // is not retried, unlike one over its own limit.
  EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_TRUE(manager->IsCrossPromotionBannerIsLoaded());
  EXPECT_THAT(manager->bannerStoreID, ElementsAre("b.1", "b.2", "b.3"));
  // Entries cut off by the cap of 3 are not even requested. Number 2 is within the cap, so it is
  // downloaded and cached although the budget refuses it.
  EXPECT_EQ(server.hits("/i3.png") + server.hits("/i4.png") + server.hits("/b3.png"), 0);
  EXPECT_EQ(ReadAll(CachePath("Interstitial2.png")), Png(300, 300));  // kept undecoded
  EXPECT_THAT(log.errors(), ElementsAre(::testing::StartsWith(
      "CrossPromotion: picture refused: picture of 300 x 300 pixels (352 KiB decoded)")));
  EXPECT_TRUE(log.Contains("CrossPromotion: the data file lists 4 banner games; the first 3 are used"));

  // A cached load keeps to the same budget.
  log.Clear();
  Launch();
  Step(8);  // each cached picture is decoded on the worker
  EXPECT_EQ(manager->interstitialSprites.size(), 2u);
  EXPECT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  EXPECT_EQ(manager->bannerSprites.size(), 3u);
  EXPECT_THAT(log.errors(), ElementsAre(::testing::StartsWith("CrossPromotion: picture refused: picture of 300 x 300")));
}

// A FIFO where a cache file should be: refused at once, never waited on. Should a read wait, a
// writer opened after a few seconds lets it go on, and the test fails instead of hanging.
TEST_F(CrossPromotionTest, AFifoInTheCacheFolderIsRefusedWithoutWaiting) {
  Serve({"com.maker.one"}, {});
  Launch();
  Step(6);
  ASSERT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  // The picture comes first because the cached load reaches it only through a readable data file.
  // In the second round that file is the FIFO itself.
  for (const char* file : {"Interstitial0.png", "CommonLink.save"}) {
    SCOPED_TRACE(file);
    std::string fifo = CachePath(file);
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> finished{false}, released{false};
    // Polls for up to 100 * 50 ms = 5 s and ends early once the launch is through. The released
    // flag is set only if that time runs out.
    std::thread watchdog([&] {
      for (int i = 0; i < 100 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (finished) return;
      released = true;
      // With O_NONBLOCK the open fails at once when no one is reading, so the watchdog cannot get
      // stuck itself. If a reader is waiting, the open succeeds and the close gives it end of
      // file.
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    });
    log.Clear();
    Launch();
    Step(8);
    // Set before the join, which would otherwise wait out the full 5 s. The join has to happen in
    // this scope, since the thread uses the two flags and the path by reference.
    finished = true;
    watchdog.join();
    EXPECT_FALSE(released) << "the read waited on the FIFO";
    EXPECT_THAT(log.errors(), ::testing::Contains(::testing::HasSubstr("not a regular file")));
  }
}

// Status 200 with a body that is not JSON differs from a failed download: one request, one error,
// no retry within these steps. Leaving it out of the cache lets the next launch ask the server
// afresh.
TEST_F(CrossPromotionTest, ADataFileThatDoesNotParseIsNeitherUsedNorCached) {
  server.Route("/data.json", 200, "<html>maintenance</html>");
  Launch();
  Step(8);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], ::testing::StartsWith("CrossPromotion: Exception : "));
  EXPECT_FALSE(Cached("CommonLink.save"));
  EXPECT_FALSE(manager->IsCrossPromotionInterstitialIsLoaded() || manager->IsCrossPromotionBannerIsLoaded());
  EXPECT_EQ(server.hits("/data.json"), 1);
}

TEST_F(CrossPromotionTest, ACacheFolderNameThatWouldLeaveTheDataFolderIsRefused) {
  Serve({"com.maker.one"}, {});
  // A separator or two dots in a row is enough for a refusal, as is a lone dot; x..y is refused
  // although it would stay inside the folder. The check comes before the first request and before
  // the folder is made, as the lines after the loop show.
  for (const char* name : {"..", "../elsewhere", "a/b", "a\\b", "x..y", "."}) {
    SCOPED_TRACE(name);
    Set("CrossPromotion.accountName", name);
    log.Clear();
    Launch();
    Step(3);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_THAT(log.errors()[0], ::testing::StartsWith("CrossPromotion: Exception : the account folder name"));
  }
  EXPECT_EQ(server.total(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("CrossPromotionData")));
}

TEST_F(CrossPromotionTest, InterstitialMutesEverySourceAndCloseOrClickRestoresFullVolume) {
  // The & and = in the second name would be read as a further parameter of the store link, so they
  // must come out as %26 and %3D.
  Serve({"com.maker.one", "com.maker.two&x=1"}, {});
  Launch();
  std::vector<std::string> done;
  auto record = [&](const std::string& text) { done.push_back(text); };

  // Asked before a single step has run, so nothing is loaded. The refused call must also drop its
  // callback: the first close below counts one call, not two.
  manager->ShowCrossPromotionInterstitialAD(record);
  EXPECT_TRUE(log.Contains("CrossPromotion: CrossPromotion Interstitial is not ready yet!"));
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_FALSE(panel->activeSelf());
  Step(6);
  // The close turns the main camera's listener back on, wherever something had turned it off.
  engine::Object* camera = engine::CreateObject("Main Camera");
  camera->AddComponent<engine::Camera>();
  auto* listener = camera->AddComponent<engine::AudioListener>();
  listener->SetEnabled(false);

  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "close");
    // Both levels are set anew in each round since the round before left them at 1. They are
    // neither 0 nor 1, so muting and the return to full volume, not to the earlier level, can both
    // be seen.
    music->volume = 0.5f;
    effect->volume = 0.3f;
    manager->ShowCrossPromotionInterstitialAD(record);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(music->volume, 0);
    EXPECT_FLOAT_EQ(effect->volume, 0);
    // Which picture comes up is not fixed by the test, so it reads the index and expects the
    // matching sprite and link.
    int shown = manager->_currentInterstitialADIndex;
    EXPECT_EQ(picture->overrideSprite, manager->interstitialSprites.at(shown));
    EXPECT_TRUE(picture->preserveAspect);
    urls.clear();
    if (click) manager->OnCrossPromotionInterstitialADClicked();
    else manager->OnCrossPromotionInterstitialADClosed();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(music->volume, 1);
    EXPECT_FLOAT_EQ(effect->volume, 1);
    EXPECT_EQ(done.size(), click ? 2u : 1u);
    EXPECT_EQ(done.back(), "Cross-promotion Interstitial");
    if (click) {
      ASSERT_EQ(urls.size(), 1u);
      EXPECT_EQ(urls[0], shown == 0 ? "market://details?id=com.maker.one" : "market://details?id=com.maker.two%26x%3D1");
    } else {
      EXPECT_TRUE(urls.empty());
      EXPECT_TRUE(log.Contains("CrossPromotion: Closing interstitial AD CP"));
      EXPECT_TRUE(listener->enabled());
      EXPECT_TRUE(engine::AudioListener::audible());
    }
  }
  // The callbacks were cleared: another close calls nothing.
  manager->OnCrossPromotionInterstitialADClosed();
  EXPECT_EQ(done.size(), 2u);
}

TEST_F(CrossPromotionTest, WithEveryGameSkippedShowingDisplaysNothingAndKeepsTheSound) {
  Serve({"com.icestand.game"}, {"com.icestand.game"});
  Launch();
  Step(8);
  ASSERT_TRUE(manager->IsCrossPromotionInterstitialIsLoaded());
  manager->ShowCrossPromotionInterstitialAD();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  // The loaded flag alone does not promise a picture. The check for one has to come before the
  // muting, or the sound would stay off with no panel to close.
  EXPECT_THAT(log.errors(), ElementsAre("CrossPromotion: Exception : no interstitial picture is loaded"));
  manager->ShowCrossPromotionBannerAD();
  Seconds(1);
  EXPECT_FALSE(bottom->gameObject()->activeSelf());
}

TEST_F(CrossPromotionTest, BannerRotatesFirstAfterATenthThenEveryRefreshTimeAndNotAtAllAtZero) {
  for (int refresh : {3, 0, -1}) {
    SCOPED_TRACE(refresh);
    Serve({}, {"com.maker.one", "com.maker.two"}, refresh);
    // Each value gets its own folder, refresh4, refresh1 and refresh0; in a shared one the data
    // file cached with 3 would answer for the others too.
    Set("CrossPromotion.accountName", "refresh" + std::to_string(refresh + 1));
    Launch();
    Step(8);
    ASSERT_TRUE(manager->IsCrossPromotionBannerIsLoaded());
    manager->ShowCrossPromotionBannerAD();
    // The rotation is a repeating timer known by its method's name. At zero or below it is not
    // started, and since the first picture also comes from it, no banner shows at all.
    EXPECT_EQ(manager->IsInvoking("RefreshCrossPromotionBannerAD"), refresh > 0);
    Step(5);  // under a tenth of a second
    EXPECT_FALSE(bottom->gameObject()->activeSelf());
    Step(2);
    EXPECT_EQ(bottom->gameObject()->activeSelf(), refresh > 0);
    EXPECT_FALSE(top->gameObject()->activeSelf());
    if (refresh <= 0) continue;
    EXPECT_EQ(bottom->sprite, manager->bannerSprites.at(manager->_currentBannerADIndex));
    bottom->sprite = nullptr;  // the next rotation puts a picture back
    // The first rotation fell at 0.1 s and the next is due at 3.1 s. The seven steps and these 2.9
    // s stop just short of that; six more steps pass it.
    Seconds(refresh - 0.1f);
    EXPECT_EQ(bottom->sprite, nullptr);
    Step(6);
    EXPECT_NE(bottom->sprite, nullptr);
    EXPECT_TRUE(manager->IsInvoking("RefreshCrossPromotionBannerAD"));
    urls.clear();
    manager->OnCrossPromotionBannerClicked();
    std::string shown = manager->bannerStoreID.at(manager->_currentBannerADIndex);
    EXPECT_TRUE(log.Contains(shown));
    EXPECT_THAT(urls, ElementsAre("market://details?id=" + shown));
    // Hiding has to stop the timer as well, or the next rotation would bring the banner back.
    manager->HideCrossPromotionBanner();
    EXPECT_FALSE(manager->IsInvoking("RefreshCrossPromotionBannerAD"));
    EXPECT_FALSE(bottom->gameObject()->activeSelf());
  }
}

}  // namespace
