#pragma once
#include <string>
#include <vector>

namespace icestand {

// The cross-promotion data file's schema. Members are matched by exact name, members outside the
// schema are ignored and omitted ones keep the defaults below.
struct PromotedGame {
  std::string storeID;             // the promoted game's package identifier in the store
  std::string portraitImagePath;   // picture for the upright portrait screen
  std::string landscapeImagePath;  // picture for every other orientation
};
struct InterstitialData : PromotedGame {};
struct BannerData : PromotedGame {};

struct InterstitialGamesList {
  std::vector<InterstitialData> interstitialDataList;
};

struct BannerGamesList {
  int bannerRefreshTime = 10;  // seconds between banner pictures
  std::vector<BannerData> bannerDataList;
};

struct CrossPromotionData {
  InterstitialGamesList interstitialGamesList;
  BannerGamesList bannerGamesList;
};

// Fills `data` from the data file's text; false with a message naming the member at fault.
bool ParseCrossPromotionData(const std::string& text, CrossPromotionData& data, std::string& error);

}  // namespace icestand
