#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/services/Screen.h"

namespace engine {

// The pointer (mouse or first touch) and keys, as seen this frame. Screen pixels, origin at
// the bottom left, y up.
namespace Input {
Vec2 pointerPosition();
bool pointerHeld();
bool pointerWentDown();  // this frame
bool pointerWentUp();    // this frame
bool backPressed();      // this frame
// A layer above the game (an ad) took this frame's pointer edges and back key: nobody else sees them.
void Consume();
void SetMultiTouch(bool enabled);
bool multiTouch();

// Backend side: events gathered for the coming frame.
void FeedPointer(Vec2 screen, bool held);
void FeedBack();
void FeedFocus(bool focused);
bool TakeFocusEvent(bool& focused);  // pops one pending focus change
void EndFrame();                     // clears this frame's edges
// An input driver (a bot, a replay) feeds the pointer at the start of every frame.
void SetDriver(std::function<void()> beforeFrame);
void RunDriver();
void Reset();
}  // namespace Input

}  // namespace engine
