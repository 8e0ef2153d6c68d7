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
  // Triangles by index into `v`.
  void Triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& indices);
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
  // Calls go to `held` instead of SDL (nor does a clip reach SDL), to be sent later with Send;
  // null sends them again.
  void Hold(std::vector<Call>* held) { held_ = held; }
  // One call to SDL, its clip narrowed to `within` when given (nothing when they do not meet).
  static void Send(SDL_Renderer* target, const Call& call, const SDL_Rect* within = nullptr);

 private:
  SDL_Renderer* target_;
  SDL_Texture* texture_ = nullptr;
  std::optional<SDL_Rect> clip_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Call>* record_ = nullptr;
  std::vector<Call>* held_ = nullptr;
};

}  // namespace engine
