#pragma once
// What a player can see and press: where an object is on the screen, whether a control is
// shown and answers a press, and which control calls a given operation.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Object;
}  // namespace engine

namespace icestand::autoplay {

constexpr int kAnyArg = -1;

engine::Vec2 ScreenPoint(engine::Vec3 world);
bool OnScreen(engine::Vec3 world);

// The centre of the object's first collider (on or off), else its position; world units.
engine::Vec3 Centre(const engine::Object* o);
// Shown in the hierarchy, and its own picture (sprite or screen image), if any, mostly opaque.
bool Shown(const engine::Object* o);
bool ColliderOn(const engine::Object* o);                // it carries an enabled collider

// A press at `at` (world) would reach this control: what the player sees of it (`seen`, the
// control itself when null) is shown, `at` is on screen and clear of an ad banner, a screen button is interactable, and
// the topmost pressable thing there is the control or one that does the same.
bool Pressable(const engine::Object* control, engine::Vec3 at, const engine::Object* seen = nullptr);
// Where to press the control: `at` when a press there would reach it, else, when something
// covers that spot (a banner over the scene), the point of the control's press area nearest to
// `at` that a finger can reach, well inside what is left of it; none when nothing is left.
std::optional<engine::Vec3> PressPoint(const engine::Object* control, engine::Vec3 at,
                                       const engine::Object* seen = nullptr);

// The first control under `root` (the whole scene when null), shown unless `hiddenToo`, whose
// click calls `operation` (a screen button's wiring or a world button), with `arg` unless kAnyArg.
engine::Object* ControlCalling(const engine::Object* root, const std::string& operation, int arg = kAnyArg,
                               bool hiddenToo = false);
// The arguments passed by the shown controls under `root` that call `operation`, in scene order.
std::vector<int> ArgsCalling(const engine::Object* root, const std::string& operation);

}  // namespace icestand::autoplay
