#pragma once

#include <memory>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

// A reference to a scene object or a component that becomes empty when its
// target is destroyed. Fields, delayed calls, tweens and routines hold these,
// never raw pointers.
template <class T>
class Ref {
  using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, GameObject>;

 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : weak_(other.weak()) {}

  void Reset(T* target = nullptr) {
    if (target) {
      weak_ = static_cast<Base*>(target)->weak_from_this();
    } else {
      weak_.reset();
    }
  }

  T* get() const {
    auto s = weak_.lock();
    return s ? static_cast<T*>(s.get()) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  const std::weak_ptr<Base>& weak() const { return weak_; }
  void SetWeak(std::weak_ptr<Base> w) { weak_ = std::move(w); }

 private:
  std::weak_ptr<Base> weak_;
};

}  // namespace engine
