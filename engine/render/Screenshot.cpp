#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

// The text chunk that marks a PNG as one of our screenshots, written right after the header.
constexpr char kMarkKey[] = "Software";
constexpr char kMarkValue[] = "icestand";
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kHeaderEnd = 8 + 25;  // signature, then the IHDR chunk (length, type, 13 bytes, CRC)

uint32_t Crc32(const unsigned char* data, size_t size) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string MarkChunk() {
  std::string body = std::string("tEXt") + kMarkKey + '\0' + kMarkValue;
  uint32_t length = static_cast<uint32_t>(body.size() - 4);
  uint32_t crc = Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size());
  auto be = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  return be(length) + body + be(crc);
}

}  // namespace

bool IsOurScreenshot(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string mark = MarkChunk();
  std::string head(kHeaderEnd + mark.size(), '\0');
  if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return false;
  return std::memcmp(head.data(), kSignature, 8) == 0 && head.compare(kHeaderEnd, mark.size(), mark) == 0;
}

// Draws the current frame with SDL's software renderer into a plain surface (no display
// needed) and writes it as a PNG. The surface has the usual window format (XRGB8888), so
// blending rounds as in a window drawn by the same renderer (but for the window's scaled
// copies: see ScaledCopies and Renderer::DrawImage). The screen takes the picture's size while
// it is drawn.
bool SaveScreenshot(const std::string& pngPath, int width, int height) {
  auto fail = [&](const std::string& why) {
    Log::Error("Cannot save screenshot '" + pngPath + "': " + why);
    return false;
  };
  if (width == 0 && height == 0) width = Screen::width(), height = Screen::height();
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
    Renderer renderer(sdl, TextureCache::Life::OneFrame);
    renderer.DrawFrame();
    SDL_RenderFlush(sdl);
  }
  Screen::SetSize(screenW, screenH);
  SDL_DestroyRenderer(sdl);
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(surface);
  if (!rgb) return fail(SDL_GetError());
  std::string data;
  auto append = [](void* to, void* bytes, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(bytes), size); };
  bool encoded = stbi_write_png_to_func(append, &data, width, height, 3, rgb->pixels, rgb->pitch) != 0;
  SDL_FreeSurface(rgb);
  if (!encoded || data.size() < kHeaderEnd) return fail("cannot encode the picture");
  data.insert(kHeaderEnd, MarkChunk());
  std::ofstream out(pngPath, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.close();
  return out ? true : fail("cannot write the file");
}

}  // namespace engine
