#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {

// Liveness token held by every object and component; references watch it.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  std::weak_ptr<char> Watch() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

// A non-owning reference to an object or component that reads as none once its target is gone.
// `->` on none throws GameError, which the engine's call guard reports.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->lifetime().Watch();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) throw GameError("reference is missing or destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

// An editor-wired table whose reads are checked: an index out of range throws GameError.
template <class T>
class Slots {
 public:
  Slots() = default;
  Slots(std::initializer_list<T> init) : items_(init) {}
  T& operator[](long i) { return items_.at(Check(i)); }
  const T& operator[](long i) const { return items_.at(Check(i)); }
  size_t size() const { return items_.size(); }
  long Length() const { return static_cast<long>(items_.size()); }
  bool empty() const { return items_.empty(); }
  void push_back(T v) { items_.push_back(std::move(v)); }
  void clear() { items_.clear(); }
  void resize(size_t n) { items_.resize(n); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<T>& raw() { return items_; }
  const std::vector<T>& raw() const { return items_; }

 private:
  size_t Check(long i) const {
    if (i < 0 || static_cast<size_t>(i) >= items_.size())
      throw GameError("index " + std::to_string(i) + " out of range (size " +
                      std::to_string(items_.size()) + ")");
    return static_cast<size_t>(i);
  }
  std::vector<T> items_;
};

}  // namespace engine
