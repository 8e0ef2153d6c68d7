#pragma once
#include <SDL2/SDL.h>

#include <optional>
#include <vector>

namespace engine {

// Collects triangles that share a texture and a clip rectangle and sends them to SDL in one
// SDL_RenderGeometry call. Adding with a different texture or clip flushes first. Untextured
// triangles that are opaque throughout are sent without blending: the same pixels, but SDL's
// software renderer then fills them in place instead of blending each through a scratch surface.
class Batch {
 public:
  explicit Batch(SDL_Renderer* target) : target_(target) {}

  // Start and end of a frame: no texture, no clip.
  void Begin();
  void End();

  void Use(SDL_Texture* texture, const std::optional<SDL_Rect>& clip);
  // A quad given in order (top left, top right, bottom right, bottom left or any loop).
  void Quad(const SDL_Vertex (&v)[4]);
  // A triangle fan around v[0].
  void Fan(const std::vector<SDL_Vertex>& v);
  void Flush();

  // One SDL_RenderGeometry call as sent.
  struct Call {
    SDL_Texture* texture;
    std::optional<SDL_Rect> clip;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  // Also keeps a copy of every call sent (to replay a frame straight to SDL); null stops it.
  void Record(std::vector<Call>* calls) { record_ = calls; }

 private:
  SDL_Renderer* target_;
  SDL_Texture* texture_ = nullptr;
  std::optional<SDL_Rect> clip_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Call>* record_ = nullptr;
};

}  // namespace engine
