#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <stb/stb_image_write.h>

#include "engine/core/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"

namespace engine {

// Draws the current frame with SDL's software renderer into a plain surface (no display
// needed) and writes it as a PNG. The surface has the usual window format (XRGB8888), so
// blending rounds as in a window drawn by the same renderer. The screen takes the picture's
// size while it is drawn.
bool SaveScreenshot(const std::string& pngPath, int width, int height) {
  auto fail = [&](const std::string& why) {
    Log::Error("Cannot save screenshot '" + pngPath + "': " + why);
    return false;
  };
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return fail("bad size");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!surface) return fail(SDL_GetError());
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    SDL_FreeSurface(surface);
    return fail(SDL_GetError());
  }
  int screenW = Screen::width(), screenH = Screen::height();
  Screen::SetSize(width, height);
  {
    Renderer renderer(sdl);
    renderer.DrawFrame();
    SDL_RenderFlush(sdl);
  }
  Screen::SetSize(screenW, screenH);
  SDL_DestroyRenderer(sdl);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(surface);
  if (!rgb) return fail(SDL_GetError());
  bool ok = stbi_write_png(pngPath.c_str(), width, height, 3, rgb->pixels, rgb->pitch) != 0;
  SDL_FreeSurface(rgb);
  return ok ? true : fail("cannot write the file");
}

}  // namespace engine
