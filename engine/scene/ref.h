#pragma once

#include <memory>
#include <type_traits>

namespace engine {

class SceneObject;
class Component;

// A reference to a scene object or a component that becomes empty when its
// target is removed. Fields, delayed calls, tweens and routines hold these,
// never raw pointers. T may still be incomplete where a Ref<T> is declared.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : weak_(other.weak()), ptr_(other.weak().expired() ? nullptr : other.raw()) {}

  void Reset(T* target = nullptr) {
    ptr_ = target;
    if (!target) {
      weak_.reset();
    } else {
      using Owner = std::conditional_t<std::is_base_of_v<Component, T>, Component, T>;
      weak_ = static_cast<Owner*>(target)->weak_from_this();
    }
  }

  T* get() const { return weak_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  const std::weak_ptr<const void>& weak() const { return weak_; }
  T* raw() const { return ptr_; }

 private:
  std::weak_ptr<const void> weak_;
  T* ptr_ = nullptr;
};

}  // namespace engine
