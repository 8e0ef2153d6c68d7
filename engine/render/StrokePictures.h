#pragma once
#include <SDL2/SDL.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Batch.h"

namespace engine {

class LineRenderer;

// Pictures of lines, for a renderer that draws every frame on SDL's software renderer, where a
// stroke's many blended triangles cost far more than a blit. A line that stays as it is shows
// its picture (one blit), drawn once; the line being drawn adds only its new segments to its
// picture, and is drawn whole again once it stops growing, so that its taper is the whole line's.
// A picture is drawn afresh when the view, the colour's alpha or the widths change (another
// colour of the same alpha is only written over its pixels), and goes when a
// frame passes without its line. A picture is the line in its own colour over that colour made
// clear: the strokes compose in it as on the output, so its blit gives the same pixels (a
// channel may round 1 or 2 apart).
class StrokePictures {
 public:
  explicit StrokePictures(SDL_Renderer* target) : target_(target), batch_(target) {}
  ~StrokePictures();
  StrokePictures(const StrokePictures&) = delete;
  StrokePictures& operator=(const StrokePictures&) = delete;

  struct Shown {
    SDL_Texture* texture = nullptr;  // null: nothing of the line is on the output
    SDL_Rect rect{};                 // where it goes, in output pixels, at its own size
    long version = 0;                // another number each time any picture is drawn into
    bool settled = false;            // drawn whole and left as it is for some frames
  };
  // Frames a picture stays as it is before it counts as settled (a pause in drawing is shorter).
  static constexpr long kSettleFrames = 10;
  // The picture of `line` seen through `view` (world → output pixels) on an output of w x h;
  // none when SDL cannot make one (draw the line itself). Call with nothing batched for the
  // output: it may draw into a picture.
  std::optional<Shown> Get(const LineRenderer& line, const Affine& view, int outW, int outH);
  // Pictures whose line was not drawn since the last call go.
  void EndFrame();
  int pictures() const { return static_cast<int>(pictures_.size()); }
  // Times a picture was drawn whole (tests see a closed line drawn once).
  long wholeDraws() const { return wholeDraws_; }

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{};
    std::vector<Vec3> points;  // as drawn
    Affine view;
    SDL_Color color{};
    float startWidth = 0, endWidth = 0;
    bool whole = false;   // drawn whole at these points (not grown segment by segment)
    bool failed = false;  // SDL could not make or draw into it: do not retry every frame
    long frame = 0;
    long painted = 0;  // the frame it was last drawn into
    long version = 0;
  };
  // Both false when SDL fails (the picture is then marked failed).
  bool Whole(Picture& p, const LineRenderer& line, const Affine& view, int outW, int outH, bool growing);
  bool Grow(Picture& p, const LineRenderer& line, size_t from);
  bool Retint(Picture& p, SDL_Color color);
  // Draws points from `from` on into the picture; the whole line (clearing it first) from 0.
  bool Paint(Picture& p, const LineRenderer& line, size_t from);

  SDL_Renderer* target_;
  Batch batch_;
  std::unordered_map<const LineRenderer*, Picture> pictures_;
  std::vector<SDL_Vertex> scratch_;
  std::vector<Uint32> retint_;
  long frame_ = 0;
  long wholeDraws_ = 0;
  long paints_ = 0;
};

}  // namespace engine
