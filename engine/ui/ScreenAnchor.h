#pragma once
#include "engine/core/Component.h"

namespace engine {

enum class ScreenEdge { Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Cover };
template <>
struct EnumNames<ScreenEdge> {
  static constexpr std::pair<const char*, ScreenEdge> values[] = {
      {"top", ScreenEdge::Top},         {"bottom", ScreenEdge::Bottom},         {"left", ScreenEdge::Left},
      {"right", ScreenEdge::Right},     {"topLeft", ScreenEdge::TopLeft},       {"topRight", ScreenEdge::TopRight},
      {"bottomLeft", ScreenEdge::BottomLeft}, {"bottomRight", ScreenEdge::BottomRight}, {"cover", ScreenEdge::Cover}};
};

// Keeps a control (a screen image or a world object) at the screen edge it belongs to. Where the
// screen shows more than the camera's design area, the object moves out by that margin toward
// its edges, then in by the screen's safe-area insets on those edges. `cover` instead scales the
// object up evenly until what covers the design area covers the whole view (a shade, a backdrop).
// The object moves by the change since the last frame, so a tween of its own position or scale
// would undo it: anchor a parent that no tween moves.
class ScreenAnchor : public Component {
  ICE_COMPONENT(ScreenAnchor, Component)
 public:
  ScreenEdge edge = ScreenEdge::Top;

  void OnEnable() override { Apply(); }
  void Start() override { Apply(); }
  void Update() override { Apply(); }

  static void Reflect(TypeBuilder<ScreenAnchor>& t) { t.Field("edge", &ScreenAnchor::edge); }

 private:
  void Apply();
  Vec2 moved_;        // in the parent's units
  float scaled_ = 1;  // the factor applied to the object's scale
};

}  // namespace engine
