#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
template <>
struct EnumNames<TextAlign> {
  static constexpr std::pair<const char*, TextAlign> values[] = {
      {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
};

// A text label on a canvas, `fontSize` and `size` in canvas units.
class Text : public Component {
  ICE_COMPONENT(Text, Component)
 public:
  std::string text;
  std::string font = "ui";  // a baked font by name
  float fontSize = 48;
  Color color{0.2f, 0.2f, 0.25f, 1};
  Vec2 size{400, 80};
  TextAlign align = TextAlign::Center;

  static void Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("font", &Text::font).Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color).Field("size", &Text::size).Field("align", &Text::align);
  }
};

}  // namespace engine
