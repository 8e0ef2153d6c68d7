#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Batch.h"
#include "engine/render/FlattenedLines.h"
#include "engine/render/StrokePictures.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Object;
class Canvas;
class FontAtlas;
class Image;
class LineRenderer;
class ParticleSystem;
class SpriteMask;
class SpriteRenderer;
class Text;
struct Sprite;

// Draws the current world with an SDL renderer, the window's or an offscreen software one:
// the main camera's view (see Camera: side panels only beyond the widest or tallest shape), world sprites,
// particles and lines by sorting order then scene order, then the screen canvases by their
// sorting order (each in child order; images of buttons that take no clicks are dimmed).
// A sprite shown inside a mask is clipped to the screen rectangle of the mask nearest in its
// hierarchy (on its object or a child, then up through each parent and its children), else
// of the first active mask; with no active mask it is not drawn.
// Glyph atlases are cached for the life of this renderer.
class Renderer {
 public:
  // A lasting renderer keeps its textures from frame to frame and follows the scene loads
  // (see TextureCache); a one-frame renderer (a screenshot) makes what it draws.
  explicit Renderer(SDL_Renderer* target, TextureCache::Life life = TextureCache::Life::Lasting);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // `over`, when given, draws over everything else (a touch marker).
  void DrawFrame(const std::function<void(Batch&)>& over = {});
  // An output that keeps its pixels from one frame to the next (a page's canvas that preserves
  // its drawing buffer): a frame draws only where it differs from the last one (see
  // ChangedArea), the rest stays as it was. Not on SDL's software renderer, whose copies of
  // textures change behind the same pointers; a letterboxed frame is drawn whole.
  void KeepPixels(bool keep) { keeps_ = keep, whole_ = true; }
  // The next frame is drawn whole.
  void DrawWhole() { whole_ = true; }
  // Keeps a copy of each draw call the next frames send to SDL (null: stop).
  void RecordCalls(std::vector<Batch::Call>* calls) { batch_.Record(calls); }
  const TextureCache& textures() const { return textures_; }
  // Lines' pictures, kept by a lasting renderer on SDL's software renderer (else null).
  const StrokePictures* strokes() const { return strokes_.get(); }
  // Sprites kept as one picture with the lines on them, likewise (else null).
  const FlattenedLines* flattened() const { return flat_.get(); }

  static constexpr SDL_Color kBarColor{12, 12, 16, 255};

  // A layer drawn above everything in every frame (an ad backend's), set by the platform.
  using TopLayer = void (*)(Renderer&);
  static void SetTopLayer(TopLayer layer);
  // What that layer draws with, in engine screen pixels (origin bottom left, y up).
  void ScreenRect(float x, float y, float w, float h, Color color, float radius = 0);
  void ScreenDisc(float cx, float cy, float r, Color color);
  void ScreenText(const std::string& text, const std::string& font, float x, float y, float w, float h,
                  float pixelSize, Color color);
  void ScreenPicture(const std::string& key, float cx, float cy, float maxW, float maxH);

 private:
  struct Item {
    int order;
    const void* what;
    enum Kind { Sprite, Particles, Line } kind;
  };
  // Paints the output but for the view's rectangle, which its fill covers next.
  void ClearAround(const SDL_FRect& view, SDL_Color color);
  void DecorateSide(const SDL_FRect& panel, Color background);
  void CollectWorld();
  // Returns how many of the items from `next` on it drew too (lines flattened onto it).
  size_t DrawSprite(const SpriteRenderer& r, size_t next);
  // The sprite's scaled copy at `v`, then the lines among the items from `next` on, held by its
  // flattened picture or drawn on their own; returns how many line items that was.
  size_t DrawWithLines(const SpriteRenderer& r, SDL_Texture* copy, const SDL_Vertex (&v)[4], size_t next);
  void DrawParticles(const ParticleSystem& p);
  // The line's picture (see StrokePictures), or none: the line is then drawn as a stroke.
  std::optional<StrokePictures::Shown> LinePicture(const LineRenderer& l);
  void DrawLine(const LineRenderer& l, const std::optional<StrokePictures::Shown>& picture);
  Affine LineView(const LineRenderer& l) const;
  void DrawCanvas(const Object& canvasObject);
  void DrawImage(const Image& image);
  void DrawText(const Text& text);
  void DrawTopLayer();
  // A kept output: the frame's held calls, where they differ from the last frame's.
  void DrawChanged(SDL_Color clear);
  // The clips of a renderer shown inside a mask: none when no mask is active (nothing shows).
  std::vector<SDL_Rect> MaskClips(const SpriteRenderer& r) const;
  SDL_Texture* TextureOf(const engine::Sprite* sprite);
  // For an upright quad (top left first) of the whole texture in one colour: the texture at
  // the drawn size in that colour when the cache keeps one (the quad turns white); for a quad
  // that is not upright, the texture as turned when the cache keeps that (the quad turns the
  // upright rectangle it fills); else the texture itself.
  // `scaled`, when given, tells whether it is a scaled copy.
  SDL_Texture* AtDrawnSize(const engine::Sprite& sprite, SDL_Texture* texture, SDL_Vertex (&v)[4],
                           bool* scaled = nullptr);
  FontAtlas& Font(const std::string& name);

  SDL_Renderer* target_;
  TextureCache textures_;
  Batch batch_;
  std::unique_ptr<StrokePictures> strokes_;
  std::unique_ptr<FlattenedLines> flat_;
  std::vector<std::optional<StrokePictures::Shown>> linePictures_;
  std::vector<const StrokePictures::Shown*> lineShown_;
  std::vector<bool> held_;
  std::map<std::string, std::unique_ptr<FontAtlas>> fonts_;
  SDL_Texture* dot_ = nullptr;  // particles without a sprite
  Affine view_;                 // world → output pixels (origin top left, y down)
  int outW_ = 0, outH_ = 0;
  std::vector<Item> items_;
  std::vector<const Object*> canvases_;
  std::vector<const SpriteMask*> masks_;
  std::vector<SDL_Vertex> fan_;
  float screenScaleX_ = 1, screenScaleY_ = 1;  // engine screen pixels → output pixels
  bool software_ = false;                      // SDL's software renderer draws the output
  bool keeps_ = false, whole_ = true;          // see KeepPixels
  std::vector<Batch::Call> frame_, last_;      // a kept output's calls, this frame's and the last drawn
  long lastChanges_ = -1;                      // the texture cache's count at the last frame
  int lastW_ = 0, lastH_ = 0;
  SDL_Color lastClear_{};
};

}  // namespace engine
