#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
struct TypeInfo;

// A node of the scene graph: name, tag, active flag, transform, children and components.
class Object {
 public:
  explicit Object(std::string name = "Object");
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag;

  // Transform. Local values are relative to the parent; world values compose through parents.
  Vec3 localPosition;
  float localRotation = 0;  // degrees about z
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;  // world angle about z, degrees
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;
  Affine WorldMatrix() const;
  Vec2 Right() const;  // the local x axis in world space
  Vec2 WorldToLocal(Vec2 world) const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Object* parent() const { return parent_; }
  // Re-parents; keeps the world position, rotation and scale unless worldPositionStays is false.
  void SetParent(Object* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* GetChild(int index) const;  // throws GameError when out of range
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // Finds a descendant by a "a/b/c" path of names, active or not.
  Object* FindChild(std::string_view path) const;
  // Scene path from the root, names joined by '/'.
  std::string Path() const;
  Object* Root();

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsPendingDestroy(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsPendingDestroy(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  Component* AddComponent(const TypeInfo& type);
  Component* GetComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool isPendingDestroy() const { return pendingDestroy_; }
  bool isPersistent() const;
  bool isTemplate() const;  // part of a template tree (see CreateTemplate)
  const Lifetime& lifetime() const { return life_; }

 private:
  friend class World;
  friend class Component;
  friend Object* CreateObject(std::string name, Object* parent);
  friend std::unique_ptr<Object> CreateTemplate(std::string name);
  static bool IsPendingDestroy(const Component* c);
  void RefreshActive(bool parentActive);

  Lifetime life_;
  bool active_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool persistent_ = false;  // survives scene loads (roots only)
  bool template_ = false;    // a template root, never in the world (roots only)
  bool alive_ = false;       // has taken part in activation (false while its scene is being built)
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Creates an object under parent (a scene root if null), active, in the current scene.
Object* CreateObject(std::string name, Object* parent = nullptr);
// A root outside the world that never comes to life, nor does anything created under it: nothing
// in it wakes, draws or takes input. It is a template for Instantiate (prefabs).
std::unique_ptr<Object> CreateTemplate(std::string name);
// Destroys at the end of the frame; a destroyed object is skipped by every later event.
void Destroy(Object* object);
void Destroy(Component* component);
// Copies a template (object, children, components, field values) under parent.
Object* Instantiate(const Object* original, Object* parent, bool worldPositionStays = false);
// Keeps an object (its root) alive across scene loads.
void DontDestroyOnLoad(Object* object);
// Finds an active object by name anywhere in the loaded scenes.
Object* FindObject(std::string_view name);

}  // namespace engine
