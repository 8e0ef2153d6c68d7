#pragma once
#include <SDL2/SDL.h>

#include <cstdint>

// What a window on SDL's software renderer draws into: a 540 x 960 surface of the usual window
// format (XRGB8888), with its renderer.
struct SoftwareWindow {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ~SoftwareWindow() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  SoftwareWindow() = default;
  SoftwareWindow(const SoftwareWindow&) = delete;
  SoftwareWindow& operator=(const SoftwareWindow&) = delete;
  // The pixel as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffff;
  }
};
