#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Batch.h"

namespace engine {

// A round-joined, round-capped stroke through `points` (world units), mapped to output pixels
// by `toPixels`: a quad along each segment and a disc at every point, so joins never spike
// however sharp the turn; a one-pixel rim fading to clear keeps the edges smooth at phone size.
// The width goes from start to end along the line's length.
// From point `from` on only: the discs of those points and the segments that reach them (all of
// it from 0). The bodies go to SDL first, then the rims: one colour composes alike in any order,
// and opaque bodies are then filled without blending.
void DrawStroke(Batch& out, const std::vector<Vec3>& points, float startWidth, float endWidth, SDL_Color color,
                const Affine& toPixels, size_t from, std::vector<SDL_Vertex>& scratch);

// How far (output pixels) a stroke reaches beyond its points: its widest half and the rim.
float StrokeReach(float startWidth, float endWidth, const Affine& toPixels);

}  // namespace engine
