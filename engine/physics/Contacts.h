#pragma once

namespace engine {

class Collider2D;

// Trigger contacts between colliders, checked once a frame in the world's contact phase.
// Colliders register themselves for their whole life; pairs are visited in creation order.
namespace Contacts {
void Register(Collider2D& c);
void Unregister(Collider2D& c);
// A collider about to be destroyed outside the contact pass: its partners get the leave event now.
void Vanish(Collider2D& c);
// The contact pass: enter, stay and leave events for this frame; Reset forgets every contact.
void Pass();
void Reset();
}  // namespace Contacts

}  // namespace engine
