// The live input's frames: each one a single runner command that gives the engine the same input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/platform/recording/LiveInput.h"

namespace {

using engine::LiveInput;
using engine::Vec2;

// One frame's raw events: 'd' down, 'm' move (held as it is), 'u' up, at a screen pixel; 'b' back;
// 'f'/'F' focus off/on.
struct Raw {
  char what;
  Vec2 at;
};
struct Case {
  const char* name;
  std::vector<std::vector<Raw>> frames;  // what arrives before each frame
  std::vector<std::string> commands;     // one a frame, "" for none (frames may be added with no events)
};

// Without a camera the runner's default view: 96 pixels a unit, the origin at the screen's centre.
constexpr Vec2 kA{270 + 96, 480}, kB{270, 480 - 48}, kC{270 - 96, 480 + 96};

class LiveInputFrames : public ::testing::TestWithParam<Case> {};

TEST_P(LiveInputFrames, GiveOneCommandAFrameAndLeaveTheRestForTheNext) {
  engine::World::Get().Reset();
  engine::Input::Reset();
  engine::Screen::SetSize(540, 960);
  LiveInput input;
  bool held = false;
  std::vector<std::string> got;
  for (size_t i = 0; i < GetParam().commands.size(); ++i) {
    if (i < GetParam().frames.size())
      for (const Raw& r : GetParam().frames[i]) {
        if (r.what == 'd') input.Pointer(r.at, held = true);
        if (r.what == 'u') input.Pointer(r.at, held = false);
        if (r.what == 'm') input.Pointer(r.at, held);
        if (r.what == 'b') input.Back();
        if (r.what == 'f' || r.what == 'F') input.Focus(r.what == 'F');
      }
    got.push_back(input.Deliver());
    engine::Input::EndFrame();
  }
  EXPECT_EQ(got, GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiveInputFrames,
    ::testing::Values(
        Case{"TapInOneFrame", {{{'d', kA}, {'u', kA}}}, {"press 1,0", "release", ""}},
        Case{"MotionAfterThePressJoinsIt", {{{'d', kA}, {'m', kB}}}, {"press 0,-0.5", ""}},
        Case{"LiftAwayFromThePointerMovesThereFirst",
             {{{'d', kA}}, {{'m', kB}, {'u', kC}}},
             {"press 1,0", "move -1,1", "release", ""}},
        Case{"QuickSecondTapLiftsThenPresses", {{{'d', kA}}, {{'u', kA}, {'d', kB}}, {{'u', kB}}},
             {"press 1,0", "release", "press 0,-0.5", "release"}},
        Case{"KeyAndFocusTakeFramesOfTheirOwn", {{{'b', {}}, {'d', kA}, {'f', {}}, {'F', {}}}},
             {"key back", "press 1,0", "focus off", "focus on", ""}},
        Case{"MotionToWhereThePointerIsIsNoInput", {{{'m', kA}}, {{'m', kA}}}, {"move 1,0", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
