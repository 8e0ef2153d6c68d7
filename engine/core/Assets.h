#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// A 2D picture asset. Two sprites are the same only if they are the same asset; different
// assets may share a name. Its size in world units is pixels / pixelsPerUnit; the pivot is the centre.
struct Sprite {
  std::string key;   // asset path, e.g. "cone/cone_0" (unique)
  std::string name;  // file base name, e.g. "cone_0" (may repeat)
  int width = 0, height = 0;
  float pixelsPerUnit = 100;
  // width * height * 4 while the pixels are on the CPU. A sprite read from a file holds them
  // only while something needs them (Assets::Pixels); one made in memory always holds them.
  std::vector<uint8_t> rgba;
  std::string file;          // the PNG (or a platform reader's source) its pixels come from; empty in memory
  bool placeholder = false;  // the asset was missing or unreadable
  float worldWidth() const { return width / pixelsPerUnit; }
  float worldHeight() const { return height / pixelsPerUnit; }
};

struct AudioClip {
  std::string key, name;
  std::string file;
  // Further takes of the same sound (<key>+2.ogg, <key>+3.ogg, ...): a player that plays the clip
  // again and again goes through them in turn, so a repeated cue does not sound the same each time.
  std::vector<std::string> takes;
  float seconds = 0;
  bool placeholder = false;
};

using SpriteSet = std::unordered_set<const Sprite*>;

// Baked assets by key from the asset folder (<dir>/sprites/<key>.png, <dir>/sounds/<key>.ogg).
// A sprite is known by its file's header when first asked for; its pixels are decoded when
// something needs them and dropped when nothing does (see InUse). A missing or unreadable asset
// gives one error line naming it and a visible placeholder.
class Assets {
 public:
  static Assets& Get();
  void SetRoot(const std::string& dir);
  const std::string& root() const { return root_; }
  const Sprite* GetSprite(const std::string& key);
  const AudioClip* GetClip(const std::string& key);
  std::string FontPath(const std::string& name) const;  // <dir>/fonts/<name>.ttf
  // Registers an in-memory sprite (tests, generated pictures).
  const Sprite* AddSprite(std::unique_ptr<Sprite> sprite);
  // Where sprite pixels come from: the baked PNG unless a platform reads them its own way (the
  // web build rasterizes the SVG sources at the screen's density). First asked with an empty
  // sprite: fills its size and pixels per unit (the pixels too, or later); asked again with
  // that size set whenever the pixels are needed. False when it has no such sprite.
  using SpriteReader = std::function<bool(const std::string& key, Sprite& out)>;
  void SetSpriteReader(SpriteReader reader) { reader_ = std::move(reader); }

  // The sprite's pixels, decoded from its file now if they are not on the CPU.
  const std::vector<uint8_t>& Pixels(const Sprite& sprite);
  // Drops a file sprite's pixels from the CPU (they can be read again); in-memory ones stay.
  void Release(const Sprite& sprite);
  // After a scene load, the sprites the live objects use: each watcher (a renderer that keeps
  // textures) gets them first, then every other sprite's pixels are dropped.
  void InUse(const SpriteSet& used);
  int Watch(std::function<void(const SpriteSet&)> watcher);
  void Unwatch(int id);

  // Bytes of pixels on the CPU now of sprites read from files.
  size_t FilePixelBytes() const;

 private:
  std::string root_;
  SpriteReader reader_;
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
  std::vector<std::unique_ptr<Sprite>> retired_;
  std::map<int, std::function<void(const SpriteSet&)>> watchers_;
  int nextWatcher_ = 0;
};

// The sprites the world's objects refer to (persistent ones included, active or not), through
// their components' fields.
SpriteSet SpritesInUse();

}  // namespace engine
