#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ads/CrossPromotionData.h"
#include "game/ads/IAdsProvider.h"

namespace engine {
struct Pixels;
struct Sprite;
}  // namespace engine

namespace icestand {

// House ads for the maker's other games: downloads the data file and one picture per game,
// caches them under the data folder, skips games already installed (and this app), and shows a
// random picture as a full-screen interstitial or a rotating banner; a click opens the game's
// store page. Persistent, in the splash scene; with the setting "CrossPromotion.plistLink" set it
// starts loading at start ("CrossPromotion.accountName" names its cache folder).
class CrossPromotionManager : public engine::Component {
  ICE_COMPONENT(CrossPromotionManager, engine::Component)
 public:
  static inline engine::Ref<CrossPromotionManager> Instance;

  AdCallbacks _bannerAdCallBacks, _interstitialAdCallBacks, _rewardedAdCallBacks;
  engine::Ref<engine::Object> interstitialADObject;
  engine::Ref<engine::Image> interstitialADImage;
  engine::Ref<engine::Image> topBannerADObject, bottomBannerADObject;
  engine::Ref<engine::Image> _bannerADObject;  // the one of the two at the facade's banner placement
  std::string _plistLink;
  std::string _accountName;
  std::string _crossPromotionCommonLinkPath;
  std::optional<CrossPromotionData> crossPromotionData;
  std::vector<const engine::Sprite*> interstitialSprites, bannerSprites;
  std::vector<std::string> bannerStoreID, interstitialStoreID;
  int _interstitialADCounter = 0, _bannerADCounter = 0;
  int _currentInterstitialADIndex = 0, _currentBannerADIndex = 0;
  bool _isCrossPromotionInterstitialReady = false, _isCrossPromotionBannerReady = false;

  // Growing pause between failed downloads: 1 s, doubling, at most 60 s.
  static constexpr float kFirstRetrySeconds = 1, kMaxRetrySeconds = 60;
  // Bounds on what a data file can make the game hold, each a setting: the entries used of each
  // list ("CrossPromotion.maxEntries"), one picture decoded ("CrossPromotion.maxPictureMiB") and
  // all of them together ("CrossPromotion.maxPicturesMiB"). A full-screen poster of 1080 x 1920
  // takes 8 MiB decoded: eight of them fill the budget.
  static constexpr int kMaxEntries = 8, kMaxPictureMiB = 16, kMaxPicturesMiB = 64;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadCrossPromotionData();
  void Initialize(std::function<void()> onInitialized);
  void ShowCrossPromotionInterstitialAD(AdCallback onCompleteCallBack = {}, AdCallback onSkippedCallBack = {},
                                        AdCallback onFailedCallBack = {});
  void OnCrossPromotionInterstitialADClicked();
  void OnCrossPromotionInterstitialADClosed();
  bool IsCrossPromotionInterstitialIsLoaded() const { return _isCrossPromotionInterstitialReady; }
  void ShowCrossPromotionBannerAD();
  void RefreshCrossPromotionBannerAD();
  void HideCrossPromotionBanner();
  void OnCrossPromotionBannerClicked();
  bool IsCrossPromotionBannerIsLoaded() const { return _isCrossPromotionBannerReady; }
  std::optional<CrossPromotionData> JsonConverter(const std::string& jsonString);
  bool IsAppInstalled(const std::string& bundleID);

  // The loading steps.
  void LoadDataFileFromServer();
  void LoadDataFileFromLocal();
  void LoadCrossPromotionInterstitialADFromServer();
  void LoadCrossPromotionBannerADFromServer();
  void LoadingCrossPromotionInterstitialADImageFromLocal();
  void LoadingCrossPromotionBannerADImageFromLocal();

  // Where the cache lives: P/CrossPromotionData/A.
  std::string CacheFolder() const;

  static void Reflect(engine::TypeBuilder<CrossPromotionManager>& t);

 private:
  struct Shelf;  // one of the two picture lists and its log lines
  Shelf InterstitialShelf();
  Shelf BannerShelf();
  const CrossPromotionData& Data() const;  // the loaded data file; throws when there is none
  engine::Sequence DataFileFromServer();
  static engine::WaitAwaiter WaitForConnection();
  engine::Sequence ImagesFromServer(Shelf shelf);
  engine::Sequence ImagesFromLocal(Shelf shelf);
  bool Skipped(const PromotedGame& game);
  size_t PictureLimit() const;  // for the next picture: the smaller of its own cap and what is left
  bool OverBudget(const Shelf& shelf, size_t pictureBytes, const std::string& error);
  const engine::Sprite* MakePicture(const Shelf& shelf, int index, engine::Pixels pixels);
  void SetEveryVolume(float volume);
  void OpenStorePage(const std::string& storeID);
  void ShowFacadeBanner();
  engine::Image* BannerImage();
  void ShowInterstitialNoCallbacks() { ShowCrossPromotionInterstitialAD(); }

  int maxEntries_ = kMaxEntries;
  size_t maxPictureBytes_ = size_t{kMaxPictureMiB} << 20, maxPicturesBytes_ = size_t{kMaxPicturesMiB} << 20;
  size_t picturesBytes_ = 0;  // decoded bytes of every picture loaded, both lists
};

}  // namespace icestand
