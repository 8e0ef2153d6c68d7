#pragma once

namespace engine {

class Renderer;

// The test ad network's banners and full-screen ad, drawn above everything else.
void DrawTestAds(Renderer& draw);

}  // namespace engine
