#pragma once
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/services/App.h"
#include "engine/services/Files.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/Trace.h"
#include "engine/services/WebRequest.h"
#include "engine/ui/Image.h"
#include "game/ads/CommonLinkSave.h"
#include "game/ads/CrossPromotionManager.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

// A cross-promotion manager on objects of its own (panel, picture, two banners, two audio
// players), its data folder in the test's own folder, its data file and pictures served from
// 127.0.0.1. Web requests are settled: each one finishes in the frame after it starts.
class CrossPromotionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ::setenv("ICESTAND_DATA_DIR", dir.str().c_str(), 1);
    engine::App::ClearSettingOverrides();
    engine::WebRequest::SetSettled(true);
    engine::Trace::SetSink([this](const nlohmann::json& e) {
      if (e["ev"] == "url") urls.push_back(e["url"]);
    });
    Set("CrossPromotion.plistLink", server.url("/data.json"));
    Set("CrossPromotion.accountName", "maker");
  }
  void TearDown() override {
    engine::Trace::SetSink(nullptr);
    engine::WebRequest::SetSettled(false);
    engine::App::ClearSettingOverrides();
    ::unsetenv("ICESTAND_DATA_DIR");
    EngineTest::TearDown();
  }

  static void Set(const std::string& key, const std::string& value) { engine::App::OverrideSetting(key, value); }

  // A data file: interstitial and banner games by store identifier, pictures at /i<n>.png and
  // /b<n>.png (portrait) and /li<n>.png, /lb<n>.png (landscape).
  std::string DataFile(const std::vector<std::string>& interstitial, const std::vector<std::string>& banner,
                       int refresh = 10) {
    nlohmann::json doc;
    doc["interstitialGamesList"]["interstitialDataList"] = nlohmann::json::array();
    doc["bannerGamesList"]["bannerDataList"] = nlohmann::json::array();
    doc["bannerGamesList"]["bannerRefreshTime"] = refresh;
    for (size_t i = 0; i < interstitial.size(); ++i)
      doc["interstitialGamesList"]["interstitialDataList"].push_back(
          {{"storeID", interstitial[i]},
           {"portraitImagePath", server.url("/i" + std::to_string(i) + ".png")},
           {"landscapeImagePath", server.url("/li" + std::to_string(i) + ".png")}});
    for (size_t i = 0; i < banner.size(); ++i)
      doc["bannerGamesList"]["bannerDataList"].push_back(
          {{"storeID", banner[i]},
           {"portraitImagePath", server.url("/b" + std::to_string(i) + ".png")},
           {"landscapeImagePath", server.url("/lb" + std::to_string(i) + ".png")}});
    return doc.dump();
  }

  // Serves a data file and a picture for every address in it (each picture a different size).
  void Serve(const std::vector<std::string>& interstitial, const std::vector<std::string>& banner, int refresh = 10) {
    server.Route("/data.json", 200, DataFile(interstitial, banner, refresh));
    for (size_t i = 0; i < 8; ++i)
      for (const char* prefix : {"/i", "/li", "/b", "/lb"})
        server.Route(prefix + std::to_string(i) + ".png", 200, Png(10 + static_cast<int>(i), 6));
  }

  static std::string Png(int w, int h) {
    engine::Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
    return engine::ImageCodec::EncodePng(p);
  }

  // A fresh run: the world torn down, the manager and its scene objects made again.
  icestand::CrossPromotionManager* Launch() {
    engine::World::Get().Reset();
    engine::Object* root = engine::CreateObject("CrossPromotion");
    panel = engine::CreateObject("Interstitial", root);
    picture = engine::CreateObject("Picture", panel)->AddComponent<engine::Image>();
    panel->SetActive(false);
    top = engine::CreateObject("TopBanner", root)->AddComponent<engine::Image>();
    bottom = engine::CreateObject("BottomBanner", root)->AddComponent<engine::Image>();
    top->gameObject()->SetActive(false);
    bottom->gameObject()->SetActive(false);
    music = engine::CreateObject("Music")->AddComponent<engine::AudioSource>();
    effect = engine::CreateObject("Effect")->AddComponent<engine::AudioSource>();
    music->volume = 0.5f;
    effect->volume = 0.3f;
    manager = root->AddComponent<icestand::CrossPromotionManager>();
    manager->interstitialADObject = panel;
    manager->interstitialADImage = picture;
    manager->topBannerADObject = top;
    manager->bottomBannerADObject = bottom;
    return manager;
  }

  std::string CachePath(const std::string& file, const std::string& account = "maker") const {
    return dir.file("CrossPromotionData/" + account + "/" + file);
  }
  bool Cached(const std::string& file) const { return std::filesystem::exists(CachePath(file)); }

  TempDir dir;
  LocalHttpServer server;
  std::vector<std::string> urls;
  icestand::CrossPromotionManager* manager = nullptr;
  engine::Object* panel = nullptr;
  engine::Image *picture = nullptr, *top = nullptr, *bottom = nullptr;
  engine::AudioSource *music = nullptr, *effect = nullptr;
};
