#pragma once

namespace engine {

// Screen size in pixels (the backend sets it; headless default 540 x 960).
namespace Screen {
int width();
int height();
void SetSize(int width, int height);
// Strips at the top and bottom edge kept for a layer above the game (a banner); the game's
// view is fitted into the rest. Each holder (the ad network, a banner of the game's own) sets
// its own pair; the view keeps clear of the tallest strip at each edge.
void SetReserved(float top, float bottom, const void* holder = nullptr);
void ClearReserved();  // every holder's
float reservedTop();
float reservedBottom();
// Edges a notch, rounded corners or the system's bars cover (pixels): screen controls stay inside.
struct Insets {
  float top = 0, right = 0, bottom = 0, left = 0;
};
void SetSafeInsets(Insets insets);
Insets safeInsets();
}  // namespace Screen

}  // namespace engine
