/*
 * Finds and adds components by C++ type. Lookups use dynamic_cast, so asking for a base class also
 * finds derived components, and components marked destroyed are passed over. The child searches
 * visit an object before its children, depth first, and the returned pointers do not own anything.
 */
#pragma once

#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
  // A null from the untyped overload stays null through the cast.
  return static_cast<T*>(AddComponent(TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // Each recursive call repeats this test, so an inactive child hides its whole subtree unless
  // includeInactive is set.
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (const auto& child : children_) {
    for (auto* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::FindObjectOfType() {
  World* w = World::Current();
  if (!w) return nullptr;
  T* found = nullptr;
  // Active objects without a T let the walk go on; the first hit ends it.
  w->ForEachActiveObject([&](GameObject& o) {
    if (found) return false;
    found = o.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

// Accepts a null object, so the result of a lookup can be passed straight in.
template <class T>
T* FirstComponentOf(GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
