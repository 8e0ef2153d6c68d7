#pragma once
#include <string>

namespace engine {
// Draws the current frame offscreen (no display needed) into a PNG; one error line and false on failure.
// The PNG carries a text chunk saying it is one of ours. A size of 0 is the screen's.
bool SaveScreenshot(const std::string& pngPath, int width = 0, int height = 0);

// True for a PNG this engine wrote (one that a new screenshot may replace).
bool IsOurScreenshot(const std::string& path);
}  // namespace engine
