#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A 2D picture asset. Two sprites are the same only if they are the same asset; different
// assets may share a name. Its size in world units is pixels / pixelsPerUnit; the pivot is the centre.
struct Sprite {
  std::string key;   // asset path, e.g. "cone/cone_0" (unique)
  std::string name;  // file base name, e.g. "cone_0" (may repeat)
  int width = 0, height = 0;
  float pixelsPerUnit = 100;
  std::vector<uint8_t> rgba;  // width * height * 4
  bool placeholder = false;   // the asset was missing or unreadable
  float worldWidth() const { return width / pixelsPerUnit; }
  float worldHeight() const { return height / pixelsPerUnit; }
};

struct AudioClip {
  std::string key, name;
  std::string file;
  float seconds = 0;
  bool placeholder = false;
};

// Baked assets by key, loaded on first use from the asset folder
// (<dir>/sprites/<key>.png, <dir>/sounds/<key>.ogg). A missing or unreadable asset gives one
// error line naming it and a visible placeholder.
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

 private:
  std::string root_;
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;
  std::vector<std::unique_ptr<Sprite>> retired_;
};

}  // namespace engine
