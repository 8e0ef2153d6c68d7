#pragma once
#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "engine/render/Batch.h"

namespace engine {

// Where two frames drawn as draw calls (in order, over the same clear) can differ: the areas
// of the calls that are not in both, matched in order (the longest common run of equal calls),
// each call's area the pixels its triangles can reach within its clip. Pixels outside them see
// the same calls in the same order in both frames. At most `most` rectangles within the output
// (w x h), nearby ones merged; none when the frames are the same.
// The pixels a call's triangles can touch (its vertices' bounds, a pixel wider) within its clip
// and the output; none when that is empty.
std::optional<SDL_Rect> Reach(const Batch::Call& call, int w, int h);

std::vector<SDL_Rect> ChangedArea(const std::vector<Batch::Call>& before, const std::vector<Batch::Call>& now, int w,
                                  int h, int most = 4);

}  // namespace engine
