#pragma once
#include <string>

namespace engine {
// Draws the current frame offscreen (no display needed) into a PNG; one error line and false on failure.
bool SaveScreenshot(const std::string& pngPath, int width = 540, int height = 960);
}  // namespace engine
