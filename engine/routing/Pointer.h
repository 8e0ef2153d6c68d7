#pragma once
#include "engine/core/Math.h"

namespace engine {

class Object;

// Pointer routing: each frame (input phase) a press goes to the topmost pressable object under
// the pointer, which then gets OnHold every frame while held and OnRelease at the end, wherever
// the pointer is. Topmost means: screen canvases first (higher sortingOrder, then later in scene
// order; inside a canvas the later-drawn object), then world colliders (higher SpriteRenderer
// sortingOrder, then later in scene order). On a canvas an object with an Image (raycastTarget)
// is pressable; an object that carries a collider is pressable only through an enabled collider.
// Lives above physics and ui: it ranks canvases, images, sprites and colliders.
namespace Pointer {
// The topmost pressable object at a world point, or none.
Object* TopmostAt(Vec2 world);
// The object whose press is in progress, or none.
Object* pressed();
// The input pass: the frame's press, holds and release delivered; Reset forgets the press.
void Route();
void Reset();
}  // namespace Pointer

}  // namespace engine
