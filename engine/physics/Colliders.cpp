#include "engine/physics/Colliders.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/SpriteSource.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/Geometry.h"

namespace engine {

ICE_REGISTER(Collider2D)
ICE_REGISTER(BoxCollider2D)
ICE_REGISTER(PolygonCollider2D)
ICE_REGISTER(Rigidbody2D)

namespace {
// Local points through the object's world transform, kept counter-clockwise.
std::vector<Vec2> ToWorld(const Object& o, const std::vector<Vec2>& local, Vec2 offset) {
  Affine m = o.WorldMatrix();
  std::vector<Vec2> out;
  out.reserve(local.size());
  for (Vec2 p : local) out.push_back(m.Apply(p + offset));
  if (m.a * m.d - m.b * m.c < 0) std::reverse(out.begin(), out.end());  // mirrored by a negative scale
  return out;
}
}  // namespace

Collider2D::Collider2D() { Contacts::Register(*this); }
Collider2D::~Collider2D() { Contacts::Unregister(*this); }

bool Collider2D::OverlapPoint(Vec2 world) const { return geometry::Contains(WorldPolygon(), world); }

bool Collider2D::Overlaps(const Collider2D& other) const {
  return geometry::Overlap(WorldPolygon(), other.WorldPolygon());
}

void Collider2D::OnDisable() {
  // Plain disabling and hiding are noticed by the next contact pass; a collider going away
  // for good must hand its partners their leave event while it still exists.
  if (isPendingDestroy() || gameObject()->isPendingDestroy()) Contacts::Vanish(*this);
}

std::vector<Vec2> BoxCollider2D::WorldPolygon() const {
  float hx = size.x / 2, hy = size.y / 2;
  return ToWorld(*gameObject(), {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, offset);
}

void PolygonCollider2D::Awake() {
  // Fits when asked to, or when it was given no outline at all.
  if (!fitToSprite && !points.empty()) return;
  if (auto* shown = GetComponent<SpriteSource>(); shown && shown->shownSprite()) {
    FitTo(*shown->shownSprite());
    if (shown->shownMirrored())
      for (Vec2& p : points) p.x = -p.x;
  }
}

void PolygonCollider2D::FitTo(const Sprite& sprite) {
  float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
  auto local = [&](int px, int py) {  // pixel corner → local units, pivot at the centre, y up
    return Vec2{(px - sprite.width / 2.0f) / ppu, (sprite.height / 2.0f - py) / ppu};
  };
  std::vector<Vec2> corners;
  bool onCpu = !sprite.rgba.empty();
  const std::vector<uint8_t>& rgba = Assets::Get().Pixels(sprite);
  bool hasPixels = rgba.size() >= static_cast<size_t>(sprite.width) * sprite.height * 4;
  if (!hasPixels) {  // nothing to look at: the whole picture
    corners = {local(0, 0), local(sprite.width, 0), local(sprite.width, sprite.height), local(0, sprite.height)};
  } else {
    // Only the outermost opaque pixel of each row can lie on the hull.
    for (int y = 0; y < sprite.height; ++y) {
      const uint8_t* row = rgba.data() + static_cast<size_t>(y) * sprite.width * 4;
      int left = -1, right = -1;
      for (int x = 0; x < sprite.width; ++x)
        if (row[x * 4 + 3] > 0) {
          if (left < 0) left = x;
          right = x;
        }
      if (left < 0) continue;
      for (Vec2 p : {local(left, y), local(left, y + 1), local(right + 1, y), local(right + 1, y + 1)})
        corners.push_back(p);
    }
  }
  if (!onCpu) Assets::Get().Release(sprite);  // read for the outline only
  points = geometry::ConvexHull(std::move(corners));
}

std::vector<Vec2> PolygonCollider2D::WorldPolygon() const { return ToWorld(*gameObject(), points, offset); }

}  // namespace engine
