/*
 * Replaces one existing line point; an index outside the list throws, so positions never grows
 * here.
 */
#include "engine/media/Animator.h"

namespace engine {

ICE_REGISTER(LineRenderer)

void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i < 0 || i >= positionCount())
    throw GameError("line position " + std::to_string(i) + " out of range (" + std::to_string(positionCount()) +
                    " positions)");
  positions[i] = p;
}

}  // namespace engine
