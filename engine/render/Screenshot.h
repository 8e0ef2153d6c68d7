#pragma once
#include <string>

namespace engine {
bool SaveScreenshot(const std::string& pngPath, int width = 540, int height = 960);
}
