/*
 * Holds the component's own enabled flag and forwards enable changes, delayed calls and sequences
 * to the World singleton, passing itself along so that the world knows whose they are.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or once the owner is no longer alive, only the flag changes and the world is not
  // notified.
  if (owner_ && owner_->alive_ && awoken_) World::Get().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  // Pending destruction makes this false even while the flag and the hierarchy are still active.
  return enabled_ && owner_ && owner_->activeInHierarchy() && !pendingDestroy_;
}

void Component::Invoke(const std::string& operation, float delaySeconds) {
  World::Get().AddDelayedCall(*this, operation, delaySeconds, 0, false);
}

void Component::InvokeRepeating(const std::string& operation, float delaySeconds, float intervalSeconds) {
  World::Get().AddDelayedCall(*this, operation, delaySeconds, intervalSeconds, true);
}

void Component::CancelInvoke(const std::string& operation) { World::Get().CancelDelayedCalls(*this, &operation); }
// Null takes the place of a name because no single operation is meant.
void Component::CancelInvoke() { World::Get().CancelDelayedCalls(*this, nullptr); }
bool Component::IsInvoking(const std::string& operation) const {
  return World::Get().HasDelayedCall(*this, operation);
}

void Component::StartSequence(Sequence sequence) { World::Get().AddSequence(*this, std::move(sequence)); }

// Both lookups turn a null argument into a null result.
Object* ObjectOfComponent(const Component* c) { return c ? c->gameObject() : nullptr; }
Component* ComponentOfType(const Object* o, const TypeInfo& type) { return o ? o->GetComponent(type) : nullptr; }

}  // namespace engine
