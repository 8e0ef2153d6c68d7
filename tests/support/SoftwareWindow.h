#pragma once
#include <SDL2/SDL.h>

#include <cstdint>

// What a window on SDL's software renderer draws into, for the tests and the benchmarks: a surface
// (540 x 960 of the usual window format, XRGB8888, unless given) with its renderer.
struct SoftwareWindow {
  explicit SoftwareWindow(int width = 540, int height = 960, uint32_t format = SDL_PIXELFORMAT_RGB888)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
        sdl(SDL_CreateSoftwareRenderer(surface)) {}
  ~SoftwareWindow() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  SoftwareWindow(const SoftwareWindow&) = delete;
  SoftwareWindow& operator=(const SoftwareWindow&) = delete;
  // The pixel as 0xRRGGBB (in the usual format).
  uint32_t At(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffff;
  }

  SDL_Surface* surface;
  SDL_Renderer* sdl;
};
