#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct Sprite;

// A 2D collider. Pressable when its object is active and it is enabled; a trigger reports
// contacts with colliders it overlaps when at least one of the pair has a body.
class Collider2D : public Component {
  ICE_COMPONENT(Collider2D, Component)
 public:
  Collider2D();
  ~Collider2D() override;
  bool isTrigger = false;
  Vec2 offset;
  // The collider's outline in world space (convex, counter-clockwise); the base shape is empty.
  virtual std::vector<Vec2> WorldPolygon() const { return {}; }
  bool OverlapPoint(Vec2 world) const;
  bool Overlaps(const Collider2D& other) const;
  void OnDisable() override;  // ends its contacts (partners get the leave event)

  static void Reflect(TypeBuilder<Collider2D>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset);
  }
};

class BoxCollider2D : public Collider2D {
  ICE_COMPONENT(BoxCollider2D, Collider2D)
 public:
  Vec2 size{1, 1};  // local units
  std::vector<Vec2> WorldPolygon() const override;
  static void Reflect(TypeBuilder<BoxCollider2D>& t) { t.Field("size", &BoxCollider2D::size); }
};

// Convex polygon; with `fitToSprite` (or no points at all) its points become the convex hull of
// the opaque pixels of the sprite its object shows (a SpriteSource) when it wakes (100 px a unit, pivot at the centre).
class PolygonCollider2D : public Collider2D {
  ICE_COMPONENT(PolygonCollider2D, Collider2D)
 public:
  std::vector<Vec2> points;  // local units
  bool fitToSprite = false;
  void Awake() override;
  void FitTo(const Sprite& sprite);
  std::vector<Vec2> WorldPolygon() const override;
  static void Reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.Field("points", &PolygonCollider2D::points).Field("fitToSprite", &PolygonCollider2D::fitToSprite);
  }
};

// Marks an object as a body for trigger contacts (no simulation).
class Rigidbody2D : public Component {
  ICE_COMPONENT(Rigidbody2D, Component)
 public:
  static void Reflect(TypeBuilder<Rigidbody2D>&) {}
};

}  // namespace engine
