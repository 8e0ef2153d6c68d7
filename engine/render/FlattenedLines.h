#pragma once
#include <SDL2/SDL.h>

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/StrokePictures.h"

namespace engine {

// A sprite drawn as a scaled copy with the settled lines drawn just after it (a chalkboard and
// its closed lines) kept as one picture, for SDL's software renderer: the frame then costs one
// blit of the sprite's size, however many lines lie on it, where each line's picture would be
// blended on its own. A line goes into the picture when its own picture is settled, lies where
// the sprite is opaque, and meets no line before it that stays out; the others are drawn after
// the picture as before, in their order.
// The lines are blended onto a copy of the sprite in the output's format (XRGB8888), with the
// blitter they would meet on the output; a sprite with clear or soft edges keeps its own pixels
// there and takes that copy's where it is opaque. So the picture gives the pixels the sprite
// and the lines' pictures give. It is made again whenever a line in it changes or goes, the
// sprite's copy or place changes (a sprite that moves holds no line until it has stayed some
// frames), and goes when a frame passes without its sprite; a line added after the others is
// blended onto it alone.
class FlattenedLines {
 public:
  explicit FlattenedLines(SDL_Renderer* target) : target_(target) {}
  ~FlattenedLines();
  FlattenedLines(const FlattenedLines&) = delete;
  FlattenedLines& operator=(const FlattenedLines&) = delete;

  // For the sprite drawn by `owner` from `copy` with its top left at `at` (output pixels), and
  // the lines drawn after it in order (null: a line drawn without a picture): the picture to
  // draw in the copy's place, or null (draw the copy). `held[i]` tells whether the picture holds
  // line i (then it is not drawn on its own). Call with nothing batched for the output.
  SDL_Texture* Get(const void* owner, SDL_Texture* copy, SDL_Point at,
                   const std::vector<const StrokePictures::Shown*>& lines, std::vector<bool>& held);
  // Pictures whose sprite was not drawn since the last call go.
  void EndFrame();
  int pictures() const { return static_cast<int>(flats_.size()); }
  // Lines the pictures hold.
  int heldLines() const;
  // Times a picture was made from the sprite's copy and all its lines.
  long rebuilds() const { return rebuilds_; }

 private:
  struct Flat {
    SDL_Texture* copy = nullptr;
    int w = 0, h = 0;
    SDL_Point at{};
    long placed = 0;                            // the frame it came to `at`
    bool opaque = false;                        // the copy has no alpha: `lines` is the picture
    std::vector<std::pair<int, int>> spans;     // each row's widest opaque run [left, right)
    SDL_Texture* lines = nullptr;               // the copy in XRGB8888 with the lines over it
    SDL_Texture* shown = nullptr;               // soft-edged copy: its pixels, `lines`' where opaque
    std::vector<long> versions;                 // of the lines' pictures in it, in order
    long frame = 0;
    bool failed = false;
  };
  bool Reset(Flat& f, SDL_Texture* copy, SDL_Point at);
  bool Make(Flat& f);
  bool Fits(const Flat& f, const SDL_Rect& r) const;
  // From the copy and every held line (`in_`); `Add` blends the held lines from `from` on.
  bool Rebuild(Flat& f);
  bool Add(Flat& f, size_t from);
  void Drop(Flat& f);

  SDL_Renderer* target_;
  std::unordered_map<const void*, Flat> flats_;
  std::vector<const StrokePictures::Shown*> in_;  // the lines held this frame
  std::vector<SDL_Rect> outside_;
  std::vector<Uint32> pixels_;
  long frame_ = 0;
  long rebuilds_ = 0;
};

}  // namespace engine
