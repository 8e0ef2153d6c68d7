#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/view/Camera.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/FillShape.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Stroke.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};  // a button that takes no clicks

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
SDL_Vertex Vertex(Vec2 p, SDL_Color c, float u, float v) { return {{p.x, p.y}, c, {u, v}}; }

// A soft white disc for particles that have no sprite of their own.
std::vector<uint8_t> Dot(int side) {
  std::vector<uint8_t> px(static_cast<size_t>(side) * side * 4, 255);
  float r = side / 2.0f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      px[(static_cast<size_t>(y) * side + x) * 4 + 3] = Channel(std::clamp((1 - d) * 3, 0.0f, 1.0f));
    }
  return px;
}

bool Live(const Component& c) { return c.enabled() && !c.isPendingDestroy(); }
}  // namespace

Renderer::Renderer(SDL_Renderer* target, TextureCache::Life life)
    : target_(target), textures_(target, life), batch_(target) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (textures_.keepsScaledCopies()) {
    strokes_ = std::make_unique<StrokePictures>(target);
    flat_ = std::make_unique<FlattenedLines>(target);
  }
}
Renderer::~Renderer() = default;

void Renderer::DrawFrame(const std::function<void(Batch&)>& over) {
  SDL_GetRendererOutputSize(target_, &outW_, &outH_);
  batch_.Begin();

  // The view: the main camera's rectangle (screen pixels, origin bottom left).
  float vx, vy, vw, vh, half = 5;
  Vec2 eye;
  Color background{0.1f, 0.1f, 0.12f, 1};
  if (Camera* cam = Camera::main()) {
    cam->Viewport(vx, vy, vw, vh);
    eye = cam->gameObject()->position().xy();
    if (cam->orthographicSize > 0) half = cam->HalfExtents().y;
    background = cam->background;
  } else {
    vh = std::min<float>(outH_, outW_ / Camera::kAspect);
    vw = vh * Camera::kAspect;
    vx = (outW_ - vw) / 2, vy = (outH_ - vh) / 2;
  }
  float s = vh / (2 * half);
  view_ = {s, 0, 0, -s, vx + vw / 2 - eye.x * s, outH_ - (vy + vh / 2) + eye.y * s};
  SDL_FRect viewRect{vx, outH_ - (vy + vh), vw, vh};

  SDL_Color bar = kBarColor, bg = ToSdl(background);
  bool letterboxed = viewRect.x >= 0.5f || viewRect.y >= 0.5f;
  bool changedOnly = keeps_ && !software_ && !letterboxed;
  if (changedOnly) {
    frame_.clear();
    batch_.Hold(&frame_);
    textures_.HoldDrops(true);
  } else {
    whole_ = true;  // for the next kept frame
  }
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);  // opaque fills
  if (changedOnly) {
    // The clear comes with the changed area.
  } else if (letterboxed && software_) {
    ClearAround(viewRect, bar);
  } else {
    SDL_Color clear = letterboxed ? bar : bg;
    SDL_SetRenderDrawColor(target_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(target_);
  }
  if (letterboxed) {
    SDL_SetRenderDrawColor(target_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRectF(target_, &viewRect);
  }

  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);  // untextured geometry blends
  CollectWorld();
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    switch (it.kind) {
      case Item::Sprite: i += DrawSprite(*static_cast<const SpriteRenderer*>(it.what), i + 1); break;
      case Item::Particles: DrawParticles(*static_cast<const ParticleSystem*>(it.what)); break;
      case Item::Line: {
        const auto& line = *static_cast<const LineRenderer*>(it.what);
        DrawLine(line, LinePicture(line));
        break;
      }
    }
  }
  for (const Object* c : canvases_) DrawCanvas(*c);
  batch_.End();

  // Bars over anything that reaches outside the view.
  if (letterboxed) {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, bar.r, bar.g, bar.b, 255);
    SDL_FRect bars[4] = {{0, 0, viewRect.x, static_cast<float>(outH_)},
                         {viewRect.x + viewRect.w, 0, outW_ - viewRect.x - viewRect.w, static_cast<float>(outH_)},
                         {0, 0, static_cast<float>(outW_), viewRect.y},
                         {0, viewRect.y + viewRect.h, static_cast<float>(outW_), outH_ - viewRect.y - viewRect.h}};
    for (const SDL_FRect& r : bars)
      if (r.w > 0.5f && r.h > 0.5f) SDL_RenderFillRectF(target_, &r);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
    batch_.Begin();
    for (const SDL_FRect& r : bars)
      if (r.w > 0.5f && r.h > 0.5f) DecorateSide(r, background);
    batch_.End();
  }
  batch_.Begin();
  DrawTopLayer();
  if (over) over(batch_);
  batch_.End();
  if (changedOnly) {
    batch_.Hold(nullptr);
    DrawChanged(bg);
    textures_.HoldDrops(false);
  }
  textures_.EndFrame();
  if (strokes_) strokes_->EndFrame();
  if (flat_) flat_->EndFrame();
}

// Whole when the last frame cannot tell (none yet, another size or clear, textures made or
// dropped since, so a pointer may stand for other pixels), else where the calls changed: each
// rectangle cleared and drawn again by the calls that reach into it, clipped to it.
void Renderer::DrawChanged(SDL_Color clear) {
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  bool whole = whole_ || outW_ != lastW_ || outH_ != lastH_ || textures_.changes() != lastChanges_ ||
               !same(clear, lastClear_);
  std::vector<SDL_Rect> areas = whole ? std::vector<SDL_Rect>{{0, 0, outW_, outH_}}
                                      : ChangedArea(last_, frame_, outW_, outH_);
  std::vector<std::optional<SDL_Rect>> reaches;
  reaches.reserve(frame_.size());
  for (const Batch::Call& call : frame_) reaches.push_back(Reach(call, outW_, outH_));
  for (const SDL_Rect& area : areas) {
    SDL_RenderSetClipRect(target_, &area);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(target_, &area);
    for (size_t i = 0; i < frame_.size(); ++i)
      if (reaches[i] && SDL_HasIntersection(&*reaches[i], &area)) Batch::Send(target_, frame_[i], &area);
  }
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
  last_.swap(frame_);
  whole_ = false;
  lastChanges_ = textures_.changes();
  lastW_ = outW_, lastH_ = outH_, lastClear_ = clear;
}

// The pixels a clear would paint that the view's fill then paints over are left out: SDL's
// software renderer fills the view's rectangle from (int) x and y, (int) width and height.
void Renderer::ClearAround(const SDL_FRect& view, SDL_Color color) {
  int x = static_cast<int>(view.x), y = static_cast<int>(view.y);
  int w = std::max(static_cast<int>(view.w), 1), h = std::max(static_cast<int>(view.h), 1);
  int right = std::min(x + w, outW_), bottom = std::min(y + h, outH_);
  const SDL_Rect around[4] = {{0, 0, outW_, y},
                              {0, bottom, outW_, outH_ - bottom},
                              {0, y, x, bottom - y},
                              {right, y, outW_ - right, bottom - y}};
  SDL_SetRenderDrawColor(target_, color.r, color.g, color.b, 255);
  for (const SDL_Rect& r : around)
    if (r.w > 0 && r.h > 0) SDL_RenderFillRect(target_, &r);
}

// A side panel (a window wider than the widest view): the scene's colour, deepened, with rows of
// soft dots in it, so the sides read as part of the stand rather than as a hole.
void Renderer::DecorateSide(const SDL_FRect& r, Color background) {
  const Color deep{0.23f, 0.12f, 0.29f, 1};
  SDL_Color base = ToSdl(Mix(background, deep, 0.55f)), dot = ToSdl(Mix(background, deep, 0.3f));
  fan_.clear();
  fan_.push_back({{r.x, r.y}, base, {0, 0}});
  fan_.push_back({{r.x + r.w, r.y}, base, {0, 0}});
  fan_.push_back({{r.x + r.w, r.y + r.h}, base, {0, 0}});
  fan_.push_back({{r.x, r.y + r.h}, base, {0, 0}});
  batch_.Use(nullptr, std::nullopt);
  batch_.Fan(fan_);
  // Dots on a staggered grid anchored to the screen's middle, so both sides match.
  float step = std::max(24.0f, outH_ / 14.0f), radius = step * 0.16f;
  float cx = outW_ / 2.0f;
  for (int row = 0; row * step * 0.5f < outH_ + step; ++row) {
    float y = row * step * 0.5f;
    float shift = (row % 2) ? step / 2 : 0;
    int first = static_cast<int>(std::floor((r.x - cx - shift) / step)) - 1;
    for (int i = first;; ++i) {
      float x = cx + shift + i * step;
      if (x - radius > r.x + r.w) break;
      if (x - radius < r.x || x + radius > r.x + r.w || y - radius < r.y || y + radius > r.y + r.h) continue;
      fan_.clear();
      fan_.push_back({{x, y}, dot, {0, 0}});
      for (int k = 0; k <= 16; ++k) {
        float a = k * 6.2831853f / 16;
        fan_.push_back({{x + radius * std::cos(a), y + radius * std::sin(a)}, dot, {0, 0}});
      }
      batch_.Fan(fan_);
    }
  }
}

void Renderer::CollectWorld() {
  items_.clear();
  canvases_.clear();
  masks_.clear();
  std::vector<std::pair<int, const Object*>> canvases;
  World::Get().ForEachObject([&](Object& o) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    for (auto& c : o.components()) {
      if (!Live(*c)) continue;
      if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get())) {
        if (r->sprite && r->color.a > 0) items_.push_back({r->sortingOrder, r, Item::Sprite});
      } else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
        if (!p->particles().empty()) items_.push_back({p->sortingOrder, p, Item::Particles});
      } else if (auto* l = dynamic_cast<const LineRenderer*>(c.get())) {
        if (l->positionCount() >= 2) items_.push_back({l->sortingOrder, l, Item::Line});
      } else if (auto* cv = dynamic_cast<const Canvas*>(c.get())) {
        canvases.emplace_back(cv->sortingOrder, &o);
      } else if (auto* m = dynamic_cast<const SpriteMask*>(c.get())) {
        masks_.push_back(m);
      }
    }
  });
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, o] : canvases) canvases_.push_back(o);
}

SDL_Texture* Renderer::TextureOf(const engine::Sprite* sprite) { return sprite ? textures_.Get(*sprite) : nullptr; }

// SDL's software renderer draws such a quad as a rectangle from its top left corner, of
// (int) width by (int) height, and skips it when it lies off the output.
SDL_Texture* Renderer::AtDrawnSize(const engine::Sprite& sprite, SDL_Texture* texture, SDL_Vertex (&v)[4],
                                   bool* scaled) {
  const SDL_FPoint &tl = v[0].position, &tr = v[1].position, &br = v[2].position, &bl = v[3].position;
  bool upright = tl.y == tr.y && tr.x == br.x && br.y == bl.y && bl.x == tl.x && tl.x < br.x && tl.y < br.y;
  bool whole = v[0].tex_coord.x == 0 && v[0].tex_coord.y == 0 && v[2].tex_coord.x == 1 && v[2].tex_coord.y == 1;
  bool shown = br.x > 0 && br.y > 0 && tl.x < outW_ && tl.y < outH_;
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  bool oneColour = same(v[0].color, v[1].color) && same(v[0].color, v[2].color) && same(v[0].color, v[3].color);
  if (!upright) {
    SDL_Texture* turned = textures_.Turned(sprite, v);
    return turned ? turned : texture;
  }
  if (!whole || !shown || !oneColour) return texture;
  SDL_Texture* copy =
      textures_.Scaled(sprite, static_cast<int>(br.x - tl.x), static_cast<int>(br.y - tl.y), v[0].color);
  if (!copy) return texture;
  for (SDL_Vertex& corner : v) corner.color = {255, 255, 255, 255};
  if (scaled) *scaled = true;
  return copy;
}

// Every build ships a "ui" font; a font that cannot be read draws with it.
FontAtlas& Renderer::Font(const std::string& name) {
  constexpr const char* kFallback = "ui";
  auto& f = fonts_[name];
  if (!f) f = std::make_unique<FontAtlas>(Assets::Get().FontPath(name), textures_, name == kFallback ? nullptr : &Font(kFallback));
  return *f;
}

// The mask nearest in the hierarchy (on the object, a sibling, an ancestor or an ancestor's
// child, walking up), else the first active mask of the world: its screen rectangle, and those
// of its trail when it keeps one. Empty when no mask is active (nothing shows).
std::vector<SDL_Rect> Renderer::MaskClips(const SpriteRenderer& r) const {
  auto active = [](const Object& o) -> const SpriteMask* {
    if (!o.activeInHierarchy()) return nullptr;
    for (auto* m : o.GetComponents<SpriteMask>())
      if (Live(*m)) return m;
    return nullptr;
  };
  const SpriteMask* mask = nullptr;
  for (const Object* o = r.gameObject(); o && !mask; o = o->parent()) {
    mask = active(*o);
    for (int i = 0; i < o->childCount() && !mask; ++i) mask = active(*o->GetChild(i));
  }
  if (!mask && !masks_.empty()) mask = masks_.front();
  std::vector<SDL_Rect> clips;
  if (!mask) return clips;

  Affine m = view_ * mask->gameObject()->WorldMatrix();
  auto rectAt = [&](Vec2 shift) {
    float hx = mask->size.x / 2, hy = mask->size.y / 2;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 c : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}}) {
      Vec2 p = m.Apply(c) + shift;
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    int left = std::max(0, static_cast<int>(std::lround(x0))), top = std::max(0, static_cast<int>(std::lround(y0)));
    int right = std::min(outW_, static_cast<int>(std::lround(x1)));
    int bottom = std::min(outH_, static_cast<int>(std::lround(y1)));
    if (right > left && bottom > top) clips.push_back(SDL_Rect{left, top, right - left, bottom - top});
  };
  rectAt({0, 0});
  Vec2 here = view_.Apply(mask->gameObject()->position().xy());
  for (Vec2 at : mask->trail) rectAt(view_.Apply(at) - here);
  return clips;
}

namespace {
// What of `area` none of `holes` covers, as rectangles: band by band from the top, each band's gaps
// from the left, a gap that continues one of the band above extending it downward.
std::vector<SDL_Rect> Uncovered(const SDL_Rect& area, const std::vector<SDL_Rect>& holes) {
  const int left = area.x, right = area.x + area.w, top = area.y, bottom = area.y + area.h;
  std::vector<int> ys{top, bottom};
  for (const SDL_Rect& h : holes)
    for (int y : {h.y, h.y + h.h})
      if (y > top && y < bottom) ys.push_back(y);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::vector<SDL_Rect> out;
  std::vector<size_t> above, here;
  std::vector<std::pair<int, int>> spans;
  for (size_t band = 0; band + 1 < ys.size(); ++band) {
    const int y0 = ys[band], y1 = ys[band + 1];
    spans.clear();
    for (const SDL_Rect& h : holes)
      if (h.y <= y0 && h.y + h.h >= y1 && h.x < right && h.x + h.w > left)
        spans.emplace_back(std::max(h.x, left), std::min(h.x + h.w, right));
    std::sort(spans.begin(), spans.end());
    here.clear();
    auto gap = [&](int x0, int x1) {
      if (x1 <= x0) return;
      for (size_t i : above)
        if (out[i].x == x0 && out[i].w == x1 - x0) {
          out[i].h += y1 - y0;
          here.push_back(i);
          return;
        }
      here.push_back(out.size());
      out.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    };
    int x = left;
    for (auto [s0, s1] : spans) {
      gap(x, s0);
      x = std::max(x, s1);
    }
    gap(x, right);
    above.swap(here);
  }
  return out;
}
}  // namespace

size_t Renderer::DrawSprite(const SpriteRenderer& r, size_t next) {
  const engine::Sprite& s = *r.sprite;
  SDL_Texture* tex = TextureOf(&s);
  if (!tex) return 0;
  std::vector<SDL_Rect> clips;
  if (r.maskInteraction == MaskInteraction::VisibleInsideMask && (clips = MaskClips(r)).empty()) return 0;
  std::vector<SDL_Rect> holes;
  if (r.maskInteraction == MaskInteraction::VisibleOutsideMask) holes = MaskClips(r);

  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100;
  float hw = (s.width > 0 ? s.width : 64) / ppu / 2, hh = (s.height > 0 ? s.height : 64) / ppu / 2;
  Affine m = view_ * r.gameObject()->WorldMatrix();
  SDL_Color c = ToSdl(r.color);
  float u0 = r.flipX ? 1.f : 0.f, u1 = 1 - u0;
  SDL_Vertex v[4] = {Vertex(m.Apply({-hw, hh}), c, u0, 0), Vertex(m.Apply({hw, hh}), c, u1, 0),
                     Vertex(m.Apply({hw, -hh}), c, u1, 1), Vertex(m.Apply({-hw, -hh}), c, u0, 1)};
  if (!holes.empty()) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const SDL_Vertex& corner : v)
      x0 = std::min(x0, corner.position.x), y0 = std::min(y0, corner.position.y),
      x1 = std::max(x1, corner.position.x), y1 = std::max(y1, corner.position.y);
    int left = std::max(0, static_cast<int>(std::floor(x0))), top = std::max(0, static_cast<int>(std::floor(y0)));
    int right = std::min(outW_, static_cast<int>(std::ceil(x1))), bottom = std::min(outH_, static_cast<int>(std::ceil(y1)));
    if (right <= left || bottom <= top) return 0;
    clips = Uncovered(SDL_Rect{left, top, right - left, bottom - top}, holes);
    if (clips.empty()) return 0;  // carved away entirely
  }
  if (clips.empty()) {
    bool scaled = false;
    SDL_Texture* drawn = AtDrawnSize(s, tex, v, &scaled);
    if (scaled && flat_) return DrawWithLines(r, drawn, v, next);
    batch_.Use(drawn, std::nullopt);
    batch_.Quad(v);
  }
  for (const SDL_Rect& clip : clips) {
    batch_.Use(tex, clip);
    batch_.Quad(v);
  }
  return 0;
}

// SDL's software renderer blits the copy with its top left at the (int) of the quad's.
size_t Renderer::DrawWithLines(const SpriteRenderer& r, SDL_Texture* copy, const SDL_Vertex (&v)[4], size_t next) {
  size_t end = next;
  while (end < items_.size() && items_[end].kind == Item::Line) ++end;
  SDL_Texture* drawn = copy;
  if (end > next) {
    linePictures_.clear();
    for (size_t i = next; i < end; ++i)
      linePictures_.push_back(LinePicture(*static_cast<const LineRenderer*>(items_[i].what)));
    lineShown_.clear();
    for (const auto& p : linePictures_) lineShown_.push_back(p ? &*p : nullptr);
    batch_.Flush();
    SDL_Point at{static_cast<int>(v[0].position.x), static_cast<int>(v[0].position.y)};
    if (SDL_Texture* flat = flat_->Get(&r, copy, at, lineShown_, held_)) drawn = flat;
  }
  batch_.Use(drawn, std::nullopt);
  batch_.Quad(v);
  for (size_t i = next; i < end; ++i)
    if (!held_[i - next]) DrawLine(*static_cast<const LineRenderer*>(items_[i].what), linePictures_[i - next]);
  return end - next;
}

void Renderer::DrawParticles(const ParticleSystem& ps) {
  SDL_Texture* tex = ps.sprite ? TextureOf(ps.sprite) : nullptr;
  if (!tex) {
    if (!dot_) {
      auto px = Dot(32);
      dot_ = textures_.Make(px.data(), 32, 32);
    }
    tex = dot_;
  }
  if (!tex) return;
  float aspect = ps.sprite && ps.sprite->height > 0 ? static_cast<float>(ps.sprite->width) / ps.sprite->height : 1;
  batch_.Use(tex, std::nullopt);
  for (const auto& p : ps.particles()) {
    float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1;
    float size = Lerp(ps.startSize, ps.endSize, t);
    SDL_Color c = ToSdl(Mix(ps.startColor, ps.endColor, t));
    if (size <= 0 || c.a == 0) continue;
    float hw = size * aspect / 2, hh = size / 2;
    SDL_Vertex v[4] = {Vertex(view_.Apply(p.pos + Vec2{-hw, hh}), c, 0, 0),
                       Vertex(view_.Apply(p.pos + Vec2{hw, hh}), c, 1, 0),
                       Vertex(view_.Apply(p.pos + Vec2{hw, -hh}), c, 1, 1),
                       Vertex(view_.Apply(p.pos + Vec2{-hw, -hh}), c, 0, 1)};
    batch_.Quad(v);
  }
}

// A lasting software renderer blits a line's picture (see StrokePictures); otherwise, or when
// SDL can make none, the stroke itself is drawn.
// A line in its object's space goes through the object's placing too (points and width).
Affine Renderer::LineView(const LineRenderer& l) const {
  return l.useWorldSpace ? view_ : view_ * l.gameObject()->WorldMatrix();
}

std::optional<StrokePictures::Shown> Renderer::LinePicture(const LineRenderer& l) {
  if (!strokes_) return std::nullopt;
  batch_.Flush();  // the picture may be drawn into now
  return strokes_->Get(l, LineView(l), outW_, outH_);
}

void Renderer::DrawLine(const LineRenderer& l, const std::optional<StrokePictures::Shown>& picture) {
  if (picture) {
    if (!picture->texture) return;
    const SDL_Rect& r = picture->rect;
    float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y), x1 = x0 + r.w, y1 = y0 + r.h;
    SDL_Color white{255, 255, 255, 255};
    SDL_Vertex v[4] = {Vertex({x0, y0}, white, 0, 0), Vertex({x1, y0}, white, 1, 0), Vertex({x1, y1}, white, 1, 1),
                       Vertex({x0, y1}, white, 0, 1)};
    batch_.Use(picture->texture, std::nullopt);
    batch_.Quad(v);
    return;
  }
  DrawStroke(batch_, l.positions, l.startWidth, l.endWidth, ToSdl(l.color), LineView(l), 0, fan_);
}

// The canvas's subtree in child order; a nested canvas draws in its own turn.
void Renderer::DrawCanvas(const Object& root) {
  auto visit = [&](auto&& self, const Object& o) -> void {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    for (auto& c : o.components()) {
      if (!Live(*c)) continue;
      if (auto* img = dynamic_cast<const Image*>(c.get())) DrawImage(*img);
      else if (auto* txt = dynamic_cast<const Text*>(c.get())) DrawText(*txt);
    }
    for (auto& child : o.children())
      if (!child->GetComponent<Canvas>()) self(self, *child);
  };
  visit(visit, root);
}

void Renderer::DrawImage(const Image& img) {
  Color color = img.color;
  if (auto* b = img.gameObject()->GetComponent<Button>(); b && !b->interactable)
    color = {color.r * kDisabledTint.r, color.g * kDisabledTint.g, color.b * kDisabledTint.b, color.a * kDisabledTint.a};
  if (color.a <= 0) return;
  const engine::Sprite* s = img.shownSprite();
  SDL_Texture* tex = TextureOf(s);
  if (s && !tex) return;

  Vec2 size = img.size;
  if (img.preserveAspect && s && s->width > 0 && s->height > 0 && size.y > 0) {
    float aspect = static_cast<float>(s->width) / s->height;
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
  }
  std::vector<Vec2> shape = FillShape(img.fillMethod, img.fillAmount, img.fillClockwise);
  if (shape.empty()) return;
  Affine m = view_ * img.gameObject()->WorldMatrix();
  SDL_Color c = ToSdl(color);
  auto corner = [&](Vec2 p) { return Vertex(m.Apply({(p.x - 0.5f) * size.x, (p.y - 0.5f) * size.y}), c, p.x, 1 - p.y); };
  if (tex && shape.size() == 4 && textures_.keepsScaledCopies()) {
    // A rectangle, sent top left first (its corners come bottom left first) as sprites are,
    // so that SDL's software renderer blits it, from a scaled copy, rather than filling two
    // triangles. The blit may place an edge a pixel over and sample a texel over from the
    // triangles, so drawing without copies (screenshots) keeps the triangles.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = corner(shape[3 - i]);
    batch_.Use(AtDrawnSize(*s, tex, v), std::nullopt);
    batch_.Quad(v);
    return;
  }
  fan_.clear();
  for (Vec2 p : shape) fan_.push_back(corner(p));
  batch_.Use(tex, std::nullopt);
  batch_.Fan(fan_);
}

void Renderer::DrawText(const Text& t) {
  if (t.text.empty() || t.color.a <= 0 || t.fontSize <= 0) return;
  Affine m = view_ * t.gameObject()->WorldMatrix();
  float pxPerUnit = std::hypot(m.a, m.b);
  if (pxPerUnit <= 0) return;
  int px = std::clamp(static_cast<int>(std::lround(t.fontSize * pxPerUnit)), 4, 160);
  float k = t.fontSize / px;  // canvas units per baked pixel
  std::vector<FontAtlas::Glyph> glyphs;
  SDL_Texture* atlas = nullptr;
  batch_.Flush();  // laying out may drop an old atlas, perhaps the one still batched
  if (!Font(t.font).Layout(t.text, px, t.size.x / k, t.size.y / k, t.align, glyphs, atlas)) return;
  SDL_Color c = ToSdl(t.color);
  float left = -t.size.x / 2, top = t.size.y / 2;
  batch_.Use(atlas, std::nullopt);
  for (const auto& g : glyphs) {
    float x0 = left + g.x0 * k, x1 = left + g.x1 * k, y0 = top - g.y0 * k, y1 = top - g.y1 * k;
    SDL_Vertex v[4] = {Vertex(m.Apply({x0, y0}), c, g.u0, g.v0), Vertex(m.Apply({x1, y0}), c, g.u1, g.v0),
                       Vertex(m.Apply({x1, y1}), c, g.u1, g.v1), Vertex(m.Apply({x0, y1}), c, g.u0, g.v1)};
    batch_.Quad(v);
  }
}

}  // namespace engine
