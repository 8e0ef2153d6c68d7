#include "engine/core/Assets.h"

#include <stb/stb_image.h>
#include <stb/stb_vorbis.h>

#include <cstdlib>

#include "engine/services/Log.h"

namespace engine {

namespace {
std::string BaseName(const std::string& key) {
  size_t slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

// A visible stand-in: a magenta and white checker.
std::unique_ptr<Sprite> Placeholder(const std::string& key) {
  auto s = std::make_unique<Sprite>();
  s->key = key;
  s->name = BaseName(key);
  s->width = s->height = 64;
  s->placeholder = true;
  s->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool m = ((x / 16) + (y / 16)) % 2 == 0;
      uint8_t* p = &s->rgba[(y * 64 + x) * 4];
      p[0] = 255, p[1] = m ? 0 : 255, p[2] = m ? 255 : 255, p[3] = 255;
    }
  return s;
}

// Length of an OGG Vorbis file in seconds; 0 if it is not one.
float OggSeconds(const std::string& file) {
  int error = 0;
  stb_vorbis* ogg = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
  if (!ogg) return 0;
  float seconds = stb_vorbis_stream_length_in_seconds(ogg);
  stb_vorbis_close(ogg);
  return seconds;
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

// Loaded assets stay cached (components point at them); set the root before loading any.
void Assets::SetRoot(const std::string& dir) { root_ = dir; }

const Sprite* Assets::GetSprite(const std::string& key) {
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second.get();
  std::string file = root_ + "/sprites/" + key + ".png";
  int w = 0, h = 0, n = 0;
  unsigned char* data = key.find("..") == std::string::npos ? stbi_load(file.c_str(), &w, &h, &n, 4) : nullptr;
  std::unique_ptr<Sprite> s;
  if (!data) {
    Log::Error("Missing sprite '" + key + "' (" + file + ")");
    s = Placeholder(key);
  } else {
    s = std::make_unique<Sprite>();
    s->key = key;
    s->name = BaseName(key);
    s->width = w;
    s->height = h;
    s->rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
  }
  return (sprites_[key] = std::move(s)).get();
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
