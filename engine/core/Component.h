#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Sequence.h"

namespace engine {

class Collider2D;

// Base of every behaviour placed on an object. The engine calls the hooks below through its
// call guard, in the order of the frame loop.
class Component {
 public:
  virtual ~Component() = default;
  virtual const TypeInfo& Type() const = 0;

  Object* gameObject() const { return owner_; }
  const std::string& name() const;  // its object's name
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isPendingDestroy() const { return pendingDestroy_; }
  const Lifetime& lifetime() const { return life_; }

  template <class T>
  T* GetComponent() const { return owner_->GetComponent<T>(); }

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { idle_ = true; }  // the frame loop calls no Update that is this one again
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Pointer: a press that began on this object, every frame while it is held, its end.
  virtual void OnPress() {}
  virtual void OnHold() {}
  virtual void OnRelease() {}
  // Trigger contacts (this object's collider and another).
  virtual void OnTriggerEnter(Collider2D& other) {}
  virtual void OnTriggerExit(Collider2D& other) {}
  virtual void OnAppFocus(bool focused) {}

  // Delayed calls of this component's registered operations, by name.
  void Invoke(const std::string& operation, float delaySeconds);
  void InvokeRepeating(const std::string& operation, float delaySeconds, float intervalSeconds);
  void CancelInvoke(const std::string& operation);
  void CancelInvoke();
  bool IsInvoking(const std::string& operation) const;

  // Timed sequences; they end when this component is destroyed.
  void StartSequence(Sequence sequence);

 private:
  friend class Object;
  friend class World;
  Object* owner_ = nullptr;
  Lifetime life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // last notified active-and-enabled state
  bool idle_ = false;  // its Update is the empty default
  bool pendingDestroy_ = false;
};

}  // namespace engine
