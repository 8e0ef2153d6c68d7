#include "engine/platform/recording/LiveInput.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/view/Camera.h"
#include "engine/platform/headless/Session.h"

namespace engine {

namespace {

// The screen → world conversion the runner's target `X,Y` undoes (Session::ScreenPointOf).
Vec2 WorldOf(Vec2 screen) {
  if (Camera* camera = Camera::main()) return camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float pixelsPerUnit = std::fmin(h, w * 16.0f / 9.0f) / 10.0f;
  return {(screen.x - w / 2) / pixelsPerUnit, (screen.y - h / 2) / pixelsPerUnit};
}

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

}  // namespace

std::string WorldPointText(Vec2 screen) {
  Vec2 world = WorldOf(screen);
  return Number(world.x) + "," + Number(world.y);
}

Vec2 ScreenOfPointText(const std::string& text) {
  size_t comma = text.find(',');
  float x = std::strtof(text.substr(0, comma).c_str(), nullptr);
  float y = std::strtof(text.substr(comma + 1).c_str(), nullptr);
  return Session::ScreenPointOf({x, y, 0});
}

void LiveInput::Pointer(Vec2 screen, bool held) { queue_.push_back({Event::Kind::Pointer, screen, held}); }
void LiveInput::Back() { queue_.push_back({Event::Kind::Back, {}, false}); }
void LiveInput::Focus(bool focused) { queue_.push_back({Event::Kind::Focus, {}, focused}); }

std::string LiveInput::Deliver() {
  enum class Edge { None, Press, Release, Back, Focus } edge = Edge::None;
  std::string point;  // where the pointer goes this frame, as the script writes it
  Vec2 at = at_;
  bool focused = false;
  while (!queue_.empty() && (edge == Edge::None || edge == Edge::Press)) {
    Event e = queue_.front();
    if (e.kind != Event::Kind::Pointer) {
      if (edge != Edge::None || !point.empty()) break;  // a key or focus change has a frame of its own
      edge = e.kind == Event::Kind::Back ? Edge::Back : Edge::Focus;
      focused = e.on;
      queue_.pop_front();
      break;
    }
    std::string text = WorldPointText(e.at);
    Vec2 screen = ScreenOfPointText(text);
    bool heldNow = edge == Edge::Press || held_;
    if (e.on == heldNow || (e.on && edge == Edge::None)) {  // motion, or this frame's press
      if (e.on != heldNow) edge = Edge::Press;
      point = text, at = screen;
      queue_.pop_front();
      continue;
    }
    if (edge == Edge::Press) break;  // a lift right after a press waits for the next frame
    // A lift lands where the engine has the pointer: one elsewhere first moves there, in a frame of its own.
    if (!point.empty() || screen.x != at_.x || screen.y != at_.y) {
      point = text, at = screen;
      break;
    }
    edge = Edge::Release;
    queue_.pop_front();
  }
  switch (edge) {
    case Edge::Back:
      Input::FeedBack();
      return "key back";
    case Edge::Focus:
      Input::FeedFocus(focused);
      return focused ? "focus on" : "focus off";
    case Edge::Release:
      held_ = false;
      Input::FeedPointer(at_, false);
      return "release";
    case Edge::Press:
      held_ = true;
      at_ = at;
      Input::FeedPointer(at_, true);
      return "press " + point;
    case Edge::None:
      break;
  }
  if (point.empty() || (at.x == at_.x && at.y == at_.y)) return "";
  at_ = at;
  Input::FeedPointer(at_, held_);
  return "move " + point;
}

}  // namespace engine
