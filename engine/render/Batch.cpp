/*
 * Gathers triangles in one vertex and index buffer and passes them on when the texture or clip
 * changes. Use sets the state for the shapes added after it; Quad, Fan and Triangles only append,
 * and Flush turns what is pending into a draw, or a held call, then empties the buffers. A frame
 * runs from Begin, which drops anything left over, to End, which flushes the last triangles.
 */
#include "engine/render/Batch.h"

#include <algorithm>

namespace engine {

namespace {
bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}
}  // namespace

void Batch::Begin() {
  vertices_.clear();
  indices_.clear();
  texture_ = nullptr;
  clip_.reset();
  SDL_RenderSetClipRect(target_, nullptr);
}

void Batch::End() {
  Flush();
  Use(nullptr, std::nullopt);
}

void Batch::Use(SDL_Texture* texture, const std::optional<SDL_Rect>& clip) {
  if (texture == texture_ && SameClip(clip, clip_)) return;
  // Pending triangles were added under the old texture and clip, so they go out before either
  // changes.
  Flush();
  texture_ = texture;
  if (!SameClip(clip, clip_)) {
    clip_ = clip;
    if (!held_) SDL_RenderSetClipRect(target_, clip_ ? &*clip_ : nullptr);
  }
}

void Batch::Quad(const SDL_Vertex (&v)[4]) {
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), v, v + 4);
  // Indices count from the start of the whole buffer, hence the base: a quad added after four
  // vertices becomes 4, 5, 6 and 4, 6, 7.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Batch::Fan(const std::vector<SDL_Vertex>& v) {
  if (v.size() < 3) return;
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), v.begin(), v.end());
  // Five points give three triangles: 0-1-2, 0-2-3 and 0-3-4.
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

void Batch::Triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& indices) {
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), v.begin(), v.end());
  for (int i : indices) indices_.push_back(base + i);
}

namespace {
// Untextured and fully opaque: drawn without blending.
bool Opaque(const SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) {
  return !texture && std::all_of(vertices.begin(), vertices.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
}
}  // namespace

void Batch::Flush() {
  if (record_ && !indices_.empty()) record_->push_back({texture_, clip_, vertices_, indices_});
  if (held_ && !indices_.empty()) held_->push_back({texture_, clip_, vertices_, indices_});
  if (!held_ && !indices_.empty()) {
    bool opaque = Opaque(texture_, vertices_);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (opaque) {
      // SDL draws untextured geometry with the renderer's draw blend mode, so that mode is saved
      // here and put back after the draw.
      SDL_GetRenderDrawBlendMode(target_, &blend);
      SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    }
    SDL_RenderGeometry(target_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    if (opaque) SDL_SetRenderDrawBlendMode(target_, blend);
  }
  vertices_.clear();
  indices_.clear();
}

void Batch::Send(SDL_Renderer* target, const Call& call, const SDL_Rect* within) {
  SDL_Rect clip;
  if (call.clip && within) {
    // Leaves before the renderer's clip or blend mode is touched.
    if (!SDL_IntersectRect(&*call.clip, within, &clip)) return;
  } else if (call.clip || within) {
    clip = call.clip ? *call.clip : *within;
  }
  // With neither rectangle given, null lifts a clip that an earlier Send left on the renderer.
  SDL_RenderSetClipRect(target, call.clip || within ? &clip : nullptr);
  bool opaque = Opaque(call.texture, call.vertices);
  SDL_SetRenderDrawBlendMode(target, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(target, call.texture, call.vertices.data(), static_cast<int>(call.vertices.size()),
                     call.indices.data(), static_cast<int>(call.indices.size()));
}

}  // namespace engine
