/*
 * Loads the list of promoted games and one picture for each, then shows a random picture as an
 * interstitial or a rotating banner. LoadCrossPromotionData chooses between the cached data file
 * and a download; either way crossPromotionData is filled first and the pictures follow, list by
 * list, in sequences that wait without blocking frames. Both lists run through the same two
 * sequences by way of a Shelf, which points at the members belonging to its list. A ready flag is
 * set when its list ends or the picture budget runs out, and the show methods display nothing
 * before that. Sprites and store ids are added in pairs, so one index finds both.
 */
#include "game/ads/CrossPromotionManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/core/Assets.h"
#include "engine/core/Required.h"
#include "engine/core/World.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/view/Camera.h"
#include "engine/services/App.h"
#include "engine/services/Files.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/TextFile.h"
#include "engine/services/WebRequest.h"
#include "engine/services/PictureDecoder.h"
#include "game/ads/AdsManager.h"
#include "game/ads/CommonLinkSave.h"
#include "game/utility/ConnectivityProbe.h"

namespace icestand {

using engine::Required;

namespace Log = engine::Log;

ICE_REGISTER(CrossPromotionManager)

void CrossPromotionManager::Reflect(engine::TypeBuilder<CrossPromotionManager>& t) {
  // The interstitial operation is bound to the wrapper without arguments, because a pointer to the
  // real method would not carry its default callbacks. The name of the banner refresh operation is
  // also used as a string in InvokeRepeating and CancelInvoke, so a rename has to change them
  // together.
  t.Field("interstitialADObject", &CrossPromotionManager::interstitialADObject)
      .Field("interstitialADImage", &CrossPromotionManager::interstitialADImage)
      .Field("topBannerADObject", &CrossPromotionManager::topBannerADObject)
      .Field("bottomBannerADObject", &CrossPromotionManager::bottomBannerADObject)
      .Field("_plistLink", &CrossPromotionManager::_plistLink)
      .Field("_accountName", &CrossPromotionManager::_accountName)
      .Op("LoadCrossPromotionData", &CrossPromotionManager::LoadCrossPromotionData)
      .Op("ShowCrossPromotionInterstitialAD", &CrossPromotionManager::ShowInterstitialNoCallbacks)
      .Op("OnCrossPromotionInterstitialADClicked", &CrossPromotionManager::OnCrossPromotionInterstitialADClicked)
      .Op("OnCrossPromotionInterstitialADClosed", &CrossPromotionManager::OnCrossPromotionInterstitialADClosed)
      .Op("ShowCrossPromotionBannerAD", &CrossPromotionManager::ShowCrossPromotionBannerAD)
      .Op("RefreshCrossPromotionBannerAD", &CrossPromotionManager::RefreshCrossPromotionBannerAD)
      .Op("HideCrossPromotionBanner", &CrossPromotionManager::HideCrossPromotionBanner)
      .Op("OnCrossPromotionBannerClicked", &CrossPromotionManager::OnCrossPromotionBannerClicked);
}

namespace {

// Passed to onComplete by both ways out of the interstitial, the click and the close, so the
// receiver cannot tell them apart by this text.
constexpr const char* kInteractionText = "Cross-promotion Interstitial";
constexpr const char* kInstalledSetting = "CrossPromotion.installed";
// The initialiser exists for its side effect: it declares the settings during static
// initialisation, ahead of Awake reading them. The resulting value is never read, hence the
// attribute.
[[maybe_unused]] const bool kSettingsDeclared = [] {
  for (const char* key : {"CrossPromotion.plistLink", "CrossPromotion.accountName", kInstalledSetting})
    engine::App::DeclareSetting(key, engine::App::SettingKind::Text);
  for (const char* key : {"CrossPromotion.maxEntries", "CrossPromotion.maxPictureMiB", "CrossPromotion.maxPicturesMiB"})
    engine::App::DeclareSetting(key, engine::App::SettingKind::Number);
  return true;
}();
constexpr size_t kMaxCacheFileBytes = CommonLinkSave::kMaxTextBytes + 64;

// A whole number in [1, max] from a setting; anything else keeps the default, with one line.
long PositiveSetting(const char* key, long fallback, long max) {
  std::string text = engine::App::Setting(key);
  if (text.empty()) return fallback;
  char* end = nullptr;
  // strtol reports overflow only through errno and does not clear it on success, so an old error
  // would otherwise reject a good value. The end pointer catches the rest: "abc" leaves it at the
  // start and "12MB" leaves it on the M, and both fall back.
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0' || value < 1 || value > max) {
    Log::Error(std::string("CrossPromotion: the setting ") + key + " = \"" + text + "\" is not a whole number from 1 to " +
               std::to_string(max) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

// Entry i of a list, none past its end or the first `max`; a longer list is said once, at its end.
template <class Entry>
const PromotedGame* UsedEntry(const std::vector<Entry>& list, int i, int max, const char* which) {
  // With 12 entries and a maximum of 8, used is 8: index 7 gives an entry, index 8 logs the line
  // and gives none. Loaders stop at the first missing entry, so the line comes once per pass. A
  // negative index or one further out gives none silently.
  const int used = std::min(static_cast<int>(list.size()), max);
  if (i >= 0 && i < used) return &list[i];
  if (i == used && used < static_cast<int>(list.size()))
    Log::Info("CrossPromotion: the data file lists " + std::to_string(list.size()) + " " + which + " games; the first " +
              std::to_string(max) + " are used");
  return nullptr;
}

std::string Format(const char* format, int n) {
  std::string s = format;
  // Replaces the first {0} only; a format without one comes back unchanged.
  if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(n));
  return s;
}

// A folder name that stays where it is put: no separators, no "." or "..".
bool PlainFolderName(const std::string& name) {
  if (name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL character in the set; without it the string would end
  // after the backslash. Two dots in a row are refused anywhere, so "a..b" fails too, while "a.b"
  // passes.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name.find("..") == std::string::npos;
}

// The store identifier as a query value: everything but unreserved characters percent-encoded.
std::string QueryValue(const std::string& text) {
  std::string out;
  // Unsigned, since isalnum is undefined for negative values and a signed byte above 127 would
  // print as more than two hex digits. The buffer holds exactly the percent sign, two digits and
  // the terminator: a space becomes %20.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

// What tells the two shelves apart in files and log lines.
struct ShelfText {
  const char* fileName;  // before the index
  const char *allFromServer, *readingFromServer, *loadedFromServer, *unableFromServer;
  const char *allFromLocal, *readingFromLocal, *loadedFromLocal;
};

// Filled by position, so the strings must keep the order of the ShelfText members. The first one
// also names the picture files on disk; changing it makes the pictures already cached unreachable.
constexpr ShelfText kInterstitialText{
    "Interstitial",
    "CrossPromotion: All Interstitial AD Images Loaded From Server!",
    "CrossPromotion: Reading Interstitial AD Image from Server...",
    "Image {0} Loaded Successfully.",
    "CrossPromotion: Unable to load Interstitial image from server!",
    "CrossPromotion: All Interstitial AD Images Loaded From Local!",
    "CrossPromotion: Reading Interstitial AD Image from local...",
    "CrossPromotion: Interstitial Image {0} Loaded Successfully."};

constexpr ShelfText kBannerText{
    "Banner",
    "CrossPromotion: All Banner AD Images Loaded From Server!",
    "CrossPromotion: Reading Banner AD Image from Server...",
    "CrossPromotion: Banner Image {0} Loaded Successfully.",
    "CrossPromotion: Unable to load banner image from server!",
    "CrossPromotion: All Banner AD Images Loaded From Local!",
    "CrossPromotion: Reading banner AD Image from local...",
    "CrossPromotion: Banner Image {0} Loaded Successfully."};

// Copies of a Shelf share state: the pointers lead to the manager's own members and the entry
// function captures the manager, so a Shelf must not outlive it.
struct CrossPromotionManager::Shelf : ShelfText {
  int* counter;
  std::vector<const engine::Sprite*>* sprites;
  std::vector<std::string>* storeIDs;
  bool* ready;
  // Looks the entry up in the current data on each call. The pointer it returns goes stale when
  // crossPromotionData is replaced, so it should not be kept across a wait.
  std::function<const PromotedGame*(int)> entry;  // none past the end of the list
};

CrossPromotionManager::Shelf CrossPromotionManager::InterstitialShelf() {
  return {kInterstitialText, &_interstitialADCounter, &interstitialSprites, &interstitialStoreID,
          &_isCrossPromotionInterstitialReady, [this](int i) -> const PromotedGame* {
            return UsedEntry(Data().interstitialGamesList.interstitialDataList, i, maxEntries_, "interstitial");
          }};
}

CrossPromotionManager::Shelf CrossPromotionManager::BannerShelf() {
  return {kBannerText, &_bannerADCounter, &bannerSprites, &bannerStoreID, &_isCrossPromotionBannerReady,
          [this](int i) -> const PromotedGame* {
            return UsedEntry(Data().bannerGamesList.bannerDataList, i, maxEntries_, "banner");
          }};
}

const CrossPromotionData& CrossPromotionManager::Data() const {
  // The throw lands in the picture sequences' own handlers, which log it and end the list.
  if (!crossPromotionData) throw std::runtime_error("no cross-promotion data is loaded");
  return *crossPromotionData;
}

// ---- Start-up ---------------------------------------------------------------------------------

void CrossPromotionManager::Awake() {
  // A second copy removes its own object and leaves before reading any setting, so the first one
  // stays in charge. Start checks Instance again, so a duplicate never begins loading.
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // The field's present value is handed over as the fallback, so a link or account name set on the
  // component holds when the setting is absent.
  _plistLink = engine::App::Setting("CrossPromotion.plistLink", _plistLink);
  _accountName = engine::App::Setting("CrossPromotion.accountName", _accountName);
  maxEntries_ = static_cast<int>(PositiveSetting("CrossPromotion.maxEntries", kMaxEntries, 1000));
  // The setting is in MiB and the member in bytes: 16 becomes 16 << 20 = 16777216. The upper
  // limits of 64 and 1024 keep the shifted values within a 32-bit size_t.
  maxPictureBytes_ = size_t(PositiveSetting("CrossPromotion.maxPictureMiB", kMaxPictureMiB, 64)) << 20;
  maxPicturesBytes_ = size_t(PositiveSetting("CrossPromotion.maxPicturesMiB", kMaxPicturesMiB, 1024)) << 20;
}

void CrossPromotionManager::Start() {
  // With no link nothing loads by itself; LoadCrossPromotionData can still be called later, once a
  // link is set.
  if (Instance.get() == this && !_plistLink.empty()) LoadCrossPromotionData();
}

void CrossPromotionManager::OnDestroy() {
  // Only the holder clears the pointer; otherwise a duplicate being destroyed would wipe out the
  // live instance.
  if (Instance.get() == this) Instance = nullptr;
}

void CrossPromotionManager::Initialize(std::function<void()>) {}

std::string CrossPromotionManager::CacheFolder() const {
  return engine::App::DataFolder() + "/CrossPromotionData/" + _accountName;
}

// ---- Data file ----------------------------------------------------------------------------------

void CrossPromotionManager::LoadCrossPromotionData() {
  try {
    // Checked before any path is built, because the name becomes a folder under the data folder
    // and may come from a setting.
    if (!PlainFolderName(_accountName))
      throw std::runtime_error("the account folder name \"" + _accountName + "\" is not a plain folder name");
    // Must be set before either loader runs: both read or write the cache through this member and
    // do not build the path themselves.
    _crossPromotionCommonLinkPath = CacheFolder() + "/CommonLink.save";
    std::error_code ec;
    // The overload with an error code returns false instead of throwing, so a path that cannot be
    // examined counts as no cache and leads to the download.
    if (std::filesystem::exists(_crossPromotionCommonLinkPath, ec)) {
      Log::Info("CrossPromotion: File Found! Loading from file");
      LoadDataFileFromLocal();
    } else {
      Log::Info("CrossPromotion: No file found! Loading  from server");
      LoadDataFileFromServer();
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("CrossPromotion: Exception : ") + e.what());
  }
}

std::optional<CrossPromotionData> CrossPromotionManager::JsonConverter(const std::string& jsonString) {
  // Parsed into a local, so a failure hands back nothing at all rather than a half-filled object.
  CrossPromotionData data;
  std::string error;
  if (ParseCrossPromotionData(jsonString, data, error)) return data;
  Log::Error("CrossPromotion: Exception : " + error);
  return std::nullopt;
}

void CrossPromotionManager::LoadDataFileFromServer() { StartSequence(DataFileFromServer()); }

// While the network probe finds no connection, a download is not even tried.
engine::WaitAwaiter CrossPromotionManager::WaitForConnection() {
  Log::Info("CrossPromotion: no connection, the download waits for one");
  return engine::WaitUntil([] { return !ConnectivityProbe::ReportsNoConnection(); });
}

engine::Sequence CrossPromotionManager::DataFileFromServer() {
  // The pause doubles after each failure up to the cap: 1, 2, 4, 8, 16, 32, then 60 seconds, since
  // 64 is cut down. There is no limit on the number of tries.
  float retry = kFirstRetrySeconds;
  for (;;) {
    if (ConnectivityProbe::ReportsNoConnection()) co_await WaitForConnection();
    Log::Info("CrossPromotion: Loading Data from server...");
    auto request = engine::WebRequest::Get(_plistLink);
    co_await engine::WaitFor(request);
    if (!request->ok()) {
      Log::Error("CrossPromotion: Unable to Load Cross promotion! Check your URL!");
      co_await engine::Wait(retry);
      retry = std::min(retry * 2, kMaxRetrySeconds);
      continue;
    }
    // A body that does not parse is not cached: the next launch asks the server again.
    crossPromotionData = JsonConverter(request->text());
    if (!crossPromotionData) co_return;
    Log::Info("CrossPromotion: Data loaded in object....");
    std::string error;
    // The data file is stored before any picture is asked for, because cached picture files are
    // numbered by its entries. A failed write ends the load here and no picture sequence starts.
    if (!engine::Files::WriteAtomically(_crossPromotionCommonLinkPath, CommonLinkSave::Encode(request->text()),
                                        error)) {
      Log::Error("CrossPromotion: Exception : " + error);
      co_return;
    }
    // An empty list starts no sequence, so its ready flag is left as it was.
    if (!crossPromotionData->interstitialGamesList.interstitialDataList.empty()) {
      Log::Info("CrossPromotion: Interstitial Data found! Loading started..");
      LoadCrossPromotionInterstitialADFromServer();
    }
    if (!crossPromotionData->bannerGamesList.bannerDataList.empty()) {
      Log::Info("CrossPromotion: Banner Data found! Loading started..");
      LoadCrossPromotionBannerADFromServer();
    }
    co_return;
  }
}

void CrossPromotionManager::LoadDataFileFromLocal() {
  std::string bytes, text, error;
  auto read = engine::ReadTextFile(_crossPromotionCommonLinkPath, kMaxCacheFileBytes, bytes, error);
  // A file that cannot be opened ends the load with a log line. One that opens but cannot be read
  // in full or decoded is downloaded again instead.
  if (read == engine::FileRead::Missing || read == engine::FileRead::NotOpened) {
    Log::Error("CrossPromotion: Exception : cannot open " + _crossPromotionCommonLinkPath + ": " + error);
    return;
  }
  if (read != engine::FileRead::Ok || !CommonLinkSave::Decode(bytes, text, error)) {
    Log::Error("CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>");
    LoadDataFileFromServer();
    return;
  }
  crossPromotionData = JsonConverter(text);
  if (!crossPromotionData) {
    // Kept for a look, out of the way: the server's copy replaces it.
    std::string aside = engine::Files::KeepAside(_crossPromotionCommonLinkPath);
    Log::Error("CrossPromotion: the cached data file does not parse; kept as " +
               (aside.empty() ? std::string("it was (could not be moved)") : aside) + ", loading from server");
    // The download writes to this same path, so going on would overwrite the file that could not
    // be moved aside.
    if (aside.empty()) return;
    LoadDataFileFromServer();
    return;
  }
  // Both lists are started even when empty; an empty one finds no entry at index 0 and is marked
  // ready at once.
  LoadingCrossPromotionInterstitialADImageFromLocal();
  LoadingCrossPromotionBannerADImageFromLocal();
}

// ---- Pictures -------------------------------------------------------------------------------------

bool CrossPromotionManager::IsAppInstalled(const std::string& bundleID) {
  try {
    return engine::App::IsAppInstalled(bundleID, kInstalledSetting);
  } catch (const std::exception& e) {
    Log::Error(std::string("CrossPromotion: Exception") + e.what());
    // A failed query counts as not installed, so the game is still promoted.
    return false;
  }
}

bool CrossPromotionManager::Skipped(const PromotedGame& game) {
  // The loaders still count a skipped entry, so file numbers follow the data file and not the
  // pictures loaded: if game 1 is installed, the files are Interstitial0.png and
  // Interstitial2.png.
  return IsAppInstalled(game.storeID) || game.storeID == engine::App::identifier();
}

const engine::Sprite* CrossPromotionManager::MakePicture(const Shelf& shelf, int index, engine::Pixels pixels) {
  auto sprite = std::make_unique<engine::Sprite>();
  sprite->key = "CrossPromotion/" + _accountName + "/" + shelf.fileName + std::to_string(index);
  sprite->name = shelf.fileName + std::to_string(index);
  sprite->width = pixels.width;
  sprite->height = pixels.height;
  sprite->rgba = std::move(pixels.rgba);
  // Has to come before the sprite is moved away on the next line, as it reads its size. This is
  // where the shared budget is charged, so call this once per picture kept.
  picturesBytes_ += engine::ImageCodec::DecodedBytes(sprite->width, sprite->height);
  return engine::Assets::Get().AddSprite(std::move(sprite));
}

size_t CrossPromotionManager::PictureLimit() const {
  // The inner min stops the unsigned subtraction from wrapping round to a huge limit when more
  // than the budget is in use. With caps of 16 and 64 MiB, 40 MiB loaded leaves a limit of 16, 56
  // leaves 8 and 64 leaves 0.
  return std::min(maxPictureBytes_, maxPicturesBytes_ - std::min(maxPicturesBytes_, picturesBytes_));
}

// A picture that would fit its own cap but not what is left of the budget ends its list: it is
// refused with one line and the pictures loaded so far are what the list shows.
bool CrossPromotionManager::OverBudget(const Shelf& shelf, size_t pictureBytes, const std::string& error) {
  // False sends the caller to its ordinary failure path: for a size of 0, a picture above its own
  // cap, or one that fits what is left. With 60 of 64 MiB used, an 8 MiB picture passes its cap of
  // 16 but not the remaining 4, so the list ends there.
  if (pictureBytes == 0 || pictureBytes > maxPictureBytes_ || pictureBytes <= PictureLimit()) return false;
  Log::Error("CrossPromotion: picture refused: " + error + " (left of the " + std::to_string(maxPicturesBytes_ >> 20) +
             " MiB for all pictures); no more " + shelf.fileName + " pictures are loaded");
  *shelf.ready = true;
  return true;
}

void CrossPromotionManager::LoadCrossPromotionInterstitialADFromServer() {
  StartSequence(ImagesFromServer(InterstitialShelf()));
}

void CrossPromotionManager::LoadCrossPromotionBannerADFromServer() { StartSequence(ImagesFromServer(BannerShelf())); }

// The shelf is taken by value because the sequence goes on after its caller has returned; a
// reference to the temporary would dangle after the first wait.
engine::Sequence CrossPromotionManager::ImagesFromServer(Shelf shelf) {
  float retry = kFirstRetrySeconds;
  for (;;) {
    if (ConnectivityProbe::ReportsNoConnection()) co_await WaitForConnection();
    // Declared outside the try block because both are needed after the wait.
    std::shared_ptr<engine::WebRequest> request;
    std::string file;
    try {
      const PromotedGame* game = shelf.entry(*shelf.counter);
      if (!game) {
        Log::Info(shelf.allFromServer);
        *shelf.ready = true;
        co_return;
      }
      if (Skipped(*game)) {
        ++*shelf.counter;
        continue;
      }
      file = CacheFolder() + "/" + shelf.fileName + std::to_string(*shelf.counter) + ".png";
      Log::Info(shelf.readingFromServer);
      // The orientation is read anew for each picture. The file name does not record which of the
      // two pictures was taken, and later launches read it back by number alone.
      bool upright = engine::App::orientation() == engine::App::Orientation::Portrait;
      request = engine::WebRequest::Get(upright ? game->portraitImagePath : game->landscapeImagePath,
                                        engine::WebRequest::Kind::Image, PictureLimit());
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception : ") + e.what());
      co_return;
    }
    co_await engine::WaitFor(request);
    // Must be tested before the general failure below, which would keep downloading a picture that
    // cannot fit.
    if (!request->ok() && OverBudget(shelf, request->pictureBytes(), request->error())) {
      // Cached as it came, undecoded, so later launches measure it and stop at the same place.
      std::string error;
      if (!engine::Files::WriteAtomically(file, request->text(), error)) Log::Error("CrossPromotion: Exception : " + error);
      co_return;
    }
    if (!request->ok()) {
      // A picture over its own cap counts as a failed download, with its reason as the line.
      bool refused = request->pictureBytes() > maxPictureBytes_;
      Log::Error(refused ? "CrossPromotion: picture refused: " + request->error() : std::string(shelf.unableFromServer));
      // The counter has not moved, so the same entry is tried again; a picture that keeps failing
      // holds back its whole list.
      co_await engine::Wait(retry);
      retry = std::min(retry * 2, kMaxRetrySeconds);
      continue;
    }
    // Each success brings the pause back to one second, so earlier trouble does not slow the next
    // picture's retries.
    retry = kFirstRetrySeconds;
    try {
      // A PNG as downloaded is kept as it is; others come encoded as PNG from the worker.
      std::string error;
      if (!engine::Files::WriteAtomically(file, request->png(), error)) throw std::runtime_error(error);
      // The sprite is named after its entry number, but the two vectors grow by position: if entry
      // 0 was skipped, entry 1 sits at position 0 in both. The counter moves on only after both
      // have grown.
      const engine::Sprite* picture = MakePicture(shelf, *shelf.counter, request->image());
      shelf.storeIDs->push_back(shelf.entry(*shelf.counter)->storeID);
      shelf.sprites->push_back(picture);
      Log::Info(Format(shelf.loadedFromServer, *shelf.counter));
      ++*shelf.counter;
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception : ") + e.what());
      co_return;
    }
  }
}

void CrossPromotionManager::LoadingCrossPromotionInterstitialADImageFromLocal() {
  StartSequence(ImagesFromLocal(InterstitialShelf()));
}

void CrossPromotionManager::LoadingCrossPromotionBannerADImageFromLocal() { StartSequence(ImagesFromLocal(BannerShelf())); }

// Entry after entry, each picture decoded off the frame while the frames go on.
namespace {
// Owned jointly by the sequence, its wait condition and the decode callback, so a late callback
// still has somewhere to write.
struct CachedPicture {
  std::string bytes;
  engine::DecodedPicture decoded;
  bool finished = false;
};
// Built outside the sequence, like WaitFor: no lambda in the awaited expression itself.
engine::WaitAwaiter WaitForDecoding(std::shared_ptr<CachedPicture> cached) {
  return engine::WaitUntil([cached = std::move(cached)] { return cached->finished; });
}
}  // namespace

engine::Sequence CrossPromotionManager::ImagesFromLocal(Shelf shelf) {
  using Cached = CachedPicture;
  for (;;) {
    // A new holder for each picture, so finished starts out false and no earlier result is seen.
    auto cached = std::make_shared<Cached>();
    const PromotedGame* game = nullptr;
    try {
      game = shelf.entry(*shelf.counter);
      if (!game) {
        Log::Info(shelf.allFromLocal);
        *shelf.ready = true;
        co_return;
      }
      if (Skipped(*game)) {
        ++*shelf.counter;
        continue;
      }
      std::string file = CacheFolder() + "/" + shelf.fileName + std::to_string(*shelf.counter) + ".png", error;
      Log::Info(shelf.readingFromLocal);
      auto read = engine::ReadTextFile(file, engine::WebRequest::kMaxImageBytes, cached->bytes, error);
      // There is no retry here, unlike the download: a cached picture that is missing or
      // unreadable ends the list without marking it ready.
      if (read != engine::FileRead::Ok)
        throw std::runtime_error((read == engine::FileRead::Failed ? "cannot read " : "cannot open ") + file + ": " + error);
    } catch (const std::exception& e) {
      Log::Error(std::string("CrossPromotion: Exception : ") + e.what());
      co_return;
    }
    // The limit is worked out again for each picture, after the earlier ones have been charged.
    // Moving the bytes out means the encoded picture is not kept here as well during decoding.
    engine::PictureDecoder::Decode(std::move(cached->bytes), PictureLimit(), false,
                                   [cached](engine::DecodedPicture decoded) {
                                     cached->decoded = std::move(decoded);
                                     // Set last, since this is what ends the wait and the result
                                     // must be in place by then.
                                     cached->finished = true;
                                   });
    co_await WaitForDecoding(cached);
    try {
      const engine::DecodedPicture& decoded = cached->decoded;
      if (!decoded.error.empty()) {
        // Running out of budget keeps the pictures loaded so far and marks the list ready; other
        // decoding errors end it through the handler below.
        if (OverBudget(shelf, decoded.measured, decoded.error)) co_return;
        throw std::runtime_error(decoded.error);
      }
      // Looked up again because the data may have been replaced during the wait, which would leave
      // the earlier pointer dangling.
      game = shelf.entry(*shelf.counter);
      if (!game) throw std::runtime_error("the cross-promotion data changed while a picture was read");
      const engine::Sprite* picture = MakePicture(shelf, *shelf.counter, std::move(cached->decoded.image));
      shelf.storeIDs->push_back(game->storeID);
      shelf.sprites->push_back(picture);
      Log::Info(Format(shelf.loadedFromLocal, *shelf.counter));
      ++*shelf.counter;
    } catch (const std::exception& e) {
      Log::Error(std::string("CrossPromotion: Exception : ") + e.what());
      co_return;
    }
  }
}

// ---- Interstitial -----------------------------------------------------------------------------------

void CrossPromotionManager::ShowCrossPromotionInterstitialAD(AdCallback onCompleteCallBack,
                                                             AdCallback onSkippedCallBack,
                                                             AdCallback onFailedCallBack) {
  // No callback runs in this case, so a caller that waits for one should ask
  // IsCrossPromotionInterstitialIsLoaded first.
  if (!_isCrossPromotionInterstitialReady) {
    Log::Info("CrossPromotion: CrossPromotion Interstitial is not ready yet!");
    return;
  }
  try {
    // Checked before anything changes, so a failure leaves the sound on.
    if (interstitialSprites.empty()) throw std::runtime_error("no interstitial picture is loaded");
    engine::Object& panel = Required(interstitialADObject.get(), "interstitialADObject");
    engine::Image& picture = Required(interstitialADImage.get(), "interstitialADImage");
    _interstitialAdCallBacks = {std::move(onCompleteCallBack), std::move(onSkippedCallBack), std::move(onFailedCallBack)};
    SetEveryVolume(0);
    // Kept in a member because a click later uses it to find the matching store id.
    _currentInterstitialADIndex = engine::Random::Range(0, static_cast<int>(interstitialSprites.size()));
    panel.SetActive(true);
    picture.overrideSprite = interstitialSprites[_currentInterstitialADIndex];
    picture.preserveAspect = true;
    // The banner gives way while the panel is up; the click and close handlers bring one back
    // through ShowFacadeBanner.
    HideCrossPromotionBanner();
  } catch (const std::exception& e) {
    Log::Error(std::string("CrossPromotion: Exception : ") + e.what());
  }
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClicked() {
  SetEveryVolume(1);
  if (_currentInterstitialADIndex >= 0 && _currentInterstitialADIndex < static_cast<int>(interstitialStoreID.size()))
    OpenStorePage(interstitialStoreID[_currentInterstitialADIndex]);
  if (auto done = _interstitialAdCallBacks.onComplete) done(kInteractionText);
  // Emptied after the report, so a further click or close does not report the same showing twice.
  _interstitialAdCallBacks = {};
  if (engine::Object* panel = interstitialADObject.get()) panel->SetActive(false);
  ShowFacadeBanner();
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClosed() {
  // Closing reports completion just as a click does; only the click opens the store page.
  if (auto done = _interstitialAdCallBacks.onComplete) done(kInteractionText);
  _interstitialAdCallBacks = {};
  SetEveryVolume(1);
  if (engine::Object* panel = interstitialADObject.get()) panel->SetActive(false);
  Log::Info("CrossPromotion: Closing interstitial AD CP");
  if (engine::Camera* camera = engine::Camera::main())
    if (auto* listener = camera->GetComponent<engine::AudioListener>()) listener->SetEnabled(true);
  ShowFacadeBanner();
}

// ---- Banner -----------------------------------------------------------------------------------------

// The banner sits where the facade puts banners (the bottom when there is no facade).
engine::Image* CrossPromotionManager::BannerImage() {
  bool top = AdsManager::Instance && AdsManager::Instance->bannerPlacement == AdsManager::BannerPlacement::Top;
  _bannerADObject = top ? topBannerADObject : bottomBannerADObject;
  return _bannerADObject.get();
}

void CrossPromotionManager::ShowCrossPromotionBannerAD() {
  try {
    if (!_isCrossPromotionBannerReady || !crossPromotionData) return;
    // Called for its side effect: it sets _bannerADObject, which the refresh and hide methods work
    // on. A changed placement therefore takes effect at the next show.
    BannerImage();
    CancelInvoke("RefreshCrossPromotionBannerAD");  // one rotation at a time
    int every = crossPromotionData->bannerGamesList.bannerRefreshTime;
    // With the default of 10 the first picture comes after 0.1 s and the next ones 10 s apart.
    // Zero or less starts no rotation, and since the refresh is what switches the banner on, this
    // call then shows nothing.
    if (every > 0) InvokeRepeating("RefreshCrossPromotionBannerAD", 0.1f, static_cast<float>(every));
  } catch (const std::exception& e) {
    Log::Error(std::string("CrossPromotion: Exception : ") + e.what());
    // Passed on after logging, unlike in the neighbouring methods, so callers have to expect it.
    throw;
  }
}

void CrossPromotionManager::RefreshCrossPromotionBannerAD() {
  if (!_isCrossPromotionBannerReady) return;
  engine::Image& banner = Required(_bannerADObject.get(), "_bannerADObject");
  // Switched off before the empty check, so a list without pictures leaves the banner hidden
  // rather than showing an old one.
  banner.gameObject()->SetActive(false);
  if (bannerSprites.empty()) return;
  _currentBannerADIndex = engine::Random::Range(0, static_cast<int>(bannerSprites.size()));
  banner.sprite = bannerSprites[_currentBannerADIndex];
  banner.preserveAspect = true;
  banner.gameObject()->SetActive(true);
}

void CrossPromotionManager::HideCrossPromotionBanner() {
  try {
    // Stopped before hiding; a refresh still scheduled would switch the banner on again.
    CancelInvoke("RefreshCrossPromotionBannerAD");
    // Empty until the first show has picked a placement, so hiding earlier does nothing.
    if (engine::Image* banner = _bannerADObject.get()) banner->gameObject()->SetActive(false);
  } catch (const std::exception& e) {
    Log::Error(std::string("CrossPromotion: Exception : ") + e.what());
  }
}

void CrossPromotionManager::OnCrossPromotionBannerClicked() {
  try {
    // The index starts at 0, so with no picture loaded it is the upper bound, 0 >= 0, that catches
    // the click.
    if (_currentBannerADIndex < 0 || _currentBannerADIndex >= static_cast<int>(bannerStoreID.size()))
      throw std::runtime_error("no banner picture is shown");
    Log::Info(bannerStoreID[_currentBannerADIndex]);
    OpenStorePage(bannerStoreID[_currentBannerADIndex]);
  } catch (const std::exception& e) {
    Log::Error(std::string("CrossPromotion: Exception : ") + e.what());
  }
}

// ---- Shared -----------------------------------------------------------------------------------------

void CrossPromotionManager::SetEveryVolume(float volume) {
  // Earlier levels are not remembered: 0 mutes and 1 sets full volume for the sources reached.
  // Objects inactive at the time of the call are passed over and keep their volume.
  engine::World::Get().ForEachObject([volume](engine::Object& o) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    for (auto* source : o.GetComponents<engine::AudioSource>()) source->SetVolume(volume);
  });
}

void CrossPromotionManager::OpenStorePage(const std::string& storeID) {
  // The market scheme is handled by the store app on Android. A usual package name has only
  // letters, digits, dots and underscores, so it goes through the encoding unchanged.
  engine::App::OpenURL("market://details?id=" + QueryValue(storeID));
}

void CrossPromotionManager::ShowFacadeBanner() {
  // Goes through the facade rather than this class's own banner, leaving the choice of what to
  // show to it; without a facade nothing happens.
  if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

}  // namespace icestand
