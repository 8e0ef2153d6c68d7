#pragma once

namespace engine {

// Screen size in pixels (the backend sets it; headless default 540 x 960).
namespace Screen {
int width();
int height();
void SetSize(int width, int height);
// Strips at the top and bottom edge kept for a layer above the game (a banner); the game's
// view is fitted into the rest.
void SetReserved(float top, float bottom);
float reservedTop();
float reservedBottom();
}  // namespace Screen

}  // namespace engine
