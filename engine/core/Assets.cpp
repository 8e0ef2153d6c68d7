#include "engine/core/Assets.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/services/Log.h"

namespace engine {

namespace {
std::string BaseName(const std::string& key) {
  size_t slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

// A visible stand-in: a magenta and white checker.
std::vector<uint8_t> Checker() {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool m = ((x / 16) + (y / 16)) % 2 == 0;
      uint8_t* p = &px[(y * 64 + x) * 4];
      p[0] = 255, p[1] = m ? 0 : 255, p[2] = 255, p[3] = 255;
    }
  return px;
}

void MakePlaceholder(Sprite& s) {
  s.width = s.height = 64;
  s.placeholder = true;
  s.file.clear();  // its pixels are made here and kept
  s.rgba = Checker();
}

// Length of an OGG Vorbis file in seconds: the last page's granule position (samples) over the
// sample rate of the identification header; 0 if it is not one. (Read here rather than through
// stb_vorbis: the web build's mixer carries its own copy of that library.)
float OggSeconds(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[58];  // page header, one lacing value, the identification packet's start
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "OggS", 4) ||
      std::memcmp(head + 28, "\x01vorbis", 7))
    return 0;
  uint32_t rate = head[40] | head[41] << 8 | head[42] << 16 | static_cast<uint32_t>(head[43]) << 24;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  std::streamoff tail = std::min<std::streamoff>(size, 65536 + 27);  // a page is at most 64 KB
  std::string end(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  if (rate == 0 || !in.read(end.data(), tail)) return 0;
  size_t last = end.rfind("OggS");
  if (last == std::string::npos || last + 14 > end.size()) return 0;
  uint64_t samples = 0;
  for (int i = 7; i >= 0; --i) samples = samples << 8 | static_cast<unsigned char>(end[last + 6 + i]);
  return static_cast<float>(static_cast<double>(samples) / rate);
}
}  // namespace

Assets& Assets::Get() {
  static Assets assets = [] {
    Assets a;
    const char* env = std::getenv("ICESTAND_ASSET_DIR");
    a.root_ = env && *env ? env : ICESTAND_ASSET_DIR;
    return a;
  }();
  return assets;
}

// Known assets stay (components point at them); set the root before asking for any.
void Assets::SetRoot(const std::string& dir) { root_ = dir; }

const Sprite* Assets::GetSprite(const std::string& key) {
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second.get();
  auto s = std::make_unique<Sprite>();
  s->key = key;
  s->name = BaseName(key);
  if (reader_) {  // a platform's own pixels (drawn at the screen's density), read again when needed
    s->file = root_ + "/sprites/" + key + ".svg";
    if (key.find("..") != std::string::npos || !reader_(key, *s)) {
      Log::Error("Missing sprite '" + key + "' (" + s->file + ")");
      MakePlaceholder(*s);
    }
    return (sprites_[key] = std::move(s)).get();
  }
  s->file = root_ + "/sprites/" + key + ".png";
  int n = 0;
  // The header gives the size; the pixels are decoded when they are needed.
  if (key.find("..") != std::string::npos || !stbi_info(s->file.c_str(), &s->width, &s->height, &n) ||
      s->width <= 0 || s->height <= 0) {
    Log::Error("Missing sprite '" + key + "' (" + s->file + ")");
    MakePlaceholder(*s);
  }
  return (sprites_[key] = std::move(s)).get();
}

const std::vector<uint8_t>& Assets::Pixels(const Sprite& sprite) {
  // Every sprite handed out is one of ours, made non-const.
  Sprite& s = const_cast<Sprite&>(sprite);
  if (!s.rgba.empty() || s.file.empty()) return s.rgba;
  if (reader_) {  // drawn at the size it was first read at
    int w = s.width, h = s.height;
    if (!reader_(s.key, s) || s.width != w || s.height != h || s.rgba.size() != static_cast<size_t>(w) * h * 4) {
      Log::Error("Missing sprite '" + s.key + "' (" + s.file + ")");
      MakePlaceholder(s);
    }
    return s.rgba;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(s.file.c_str(), &w, &h, &n, 4);
  if (!data || w != s.width || h != s.height) {
    if (data) stbi_image_free(data);
    Log::Error("Missing sprite '" + s.key + "' (" + s.file + ")");
    MakePlaceholder(s);
    return s.rgba;
  }
  s.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return s.rgba;
}

void Assets::Release(const Sprite& sprite) {
  Sprite& s = const_cast<Sprite&>(sprite);
  if (s.file.empty()) return;
  s.rgba.clear();
  s.rgba.shrink_to_fit();
}

void Assets::InUse(const SpriteSet& used) {
  for (auto& [id, watcher] : watchers_) watcher(used);
  for (auto& [key, s] : sprites_)
    if (!used.count(s.get())) Release(*s);
}

int Assets::Watch(std::function<void(const SpriteSet&)> watcher) {
  watchers_[nextWatcher_] = std::move(watcher);
  return nextWatcher_++;
}

void Assets::Unwatch(int id) { watchers_.erase(id); }

size_t Assets::FilePixelBytes() const {
  size_t bytes = 0;
  for (auto& [key, s] : sprites_) bytes += s->file.empty() ? 0 : s->rgba.size();
  return bytes;
}

const AudioClip* Assets::GetClip(const std::string& key) {
  if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
  auto c = std::make_unique<AudioClip>();
  c->key = key;
  c->name = BaseName(key);
  c->file = root_ + "/sounds/" + key + ".ogg";
  c->seconds = key.find("..") == std::string::npos ? OggSeconds(c->file) : 0;
  if (c->seconds <= 0) {
    Log::Error("Missing sound '" + key + "' (" + c->file + ")");
    c->placeholder = true;
  }
  for (int n = 2; !c->placeholder; ++n) {
    std::string take = root_ + "/sounds/" + key + "+" + std::to_string(n) + ".ogg";
    if (OggSeconds(take) <= 0) break;
    c->takes.push_back(std::move(take));
  }
  return (clips_[key] = std::move(c)).get();
}

std::string Assets::FontPath(const std::string& name) const { return root_ + "/fonts/" + name + ".ttf"; }

const Sprite* Assets::AddSprite(std::unique_ptr<Sprite> sprite) {
  std::string key = sprite->key;
  auto& slot = sprites_[key];
  if (slot) retired_.push_back(std::move(slot));  // components may still show the old one
  slot = std::move(sprite);
  return slot.get();
}

}  // namespace engine
