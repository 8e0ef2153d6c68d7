#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace engine {

enum class AnimProperty { PosX, PosY, ScaleX, ScaleY, Scale, Rotation, Alpha, Active };
template <>
struct EnumNames<AnimProperty> {
  static constexpr std::pair<const char*, AnimProperty> values[] = {
      {"posX", AnimProperty::PosX}, {"posY", AnimProperty::PosY}, {"scaleX", AnimProperty::ScaleX},
      {"scaleY", AnimProperty::ScaleY}, {"scale", AnimProperty::Scale}, {"rotation", AnimProperty::Rotation},
      {"alpha", AnimProperty::Alpha}, {"active", AnimProperty::Active}};
};

// One animated property of the object (path "") or of a descendant (path "a/b").
// Keys are [time, value] pairs, linearly interpolated; alpha drives a sprite renderer or image.
struct AnimTrack {
  ICE_RECORD(AnimTrack)
  std::string path;
  AnimProperty property = AnimProperty::PosX;
  std::vector<Vec2> keys;  // x = time s, y = value
  static void Reflect(RecordBuilder<AnimTrack>& b) {
    b.Field("path", &AnimTrack::path).Field("property", &AnimTrack::property).Field("keys", &AnimTrack::keys);
  }
};

// Keyframed animation; advances only while enabled and keeps its place when disabled.
class Animator : public Component {
  ICE_COMPONENT(Animator, Component)
 public:
  float length = 1;  // seconds
  bool loop = false;
  float speed = 1;
  std::vector<AnimTrack> tracks;

  float normalizedTime() const { return length > 0 ? time_ / length : 1; }
  void Update() override;

  static void Reflect(TypeBuilder<Animator>& t) {
    t.Field("length", &Animator::length).Field("loop", &Animator::loop).Field("speed", &Animator::speed)
        .Field("tracks", &Animator::tracks);
  }

 private:
  void Apply();
  float time_ = 0;
  bool warned_ = false;  // a track's path named no child (reported once)
};

// A drawable polyline: widths at its start and end, indexed positions (world units).
class LineRenderer : public Component {
  ICE_COMPONENT(LineRenderer, Component)
 public:
  float startWidth = 0.1f, endWidth = 0.1f;
  Color color{0.2f, 0.2f, 0.2f, 1};
  int sortingOrder = 0;
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: positions and widths are in its object's space, and follow it
  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : n); }
  void SetPosition(int i, Vec3 p);  // throws GameError when out of range
  static void Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("startWidth", &LineRenderer::startWidth).Field("endWidth", &LineRenderer::endWidth)
        .Field("color", &LineRenderer::color).Field("sortingOrder", &LineRenderer::sortingOrder)
        .Field("positions", &LineRenderer::positions).Field("useWorldSpace", &LineRenderer::useWorldSpace);
  }
};

}  // namespace engine
