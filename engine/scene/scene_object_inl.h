/*
 * Typed component access on top of the untyped component list. Matching is by dynamic_cast, so
 * asking for a base class also finds derived components, and those marked removed are passed over.
 * Subtree searches go depth first, an object before its children.
 */
#pragma once

#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

template <class T>
T* SceneObject::Add() {
  // The cast does no check: it relies on the type info of T creating a T. A null from the untyped
  // Add stays null.
  return static_cast<T*>(Add(TypeOf<T>()));
}

template <class T>
T* SceneObject::Get() const {
  for (const auto& c : components_) {
    if (c->removed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->removed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::GetInChildren(bool includeInactive) const {
  // Tested again at each level of the recursion, so an inactive child hides its whole branch
  // unless includeInactive is set.
  if (!includeInactive && !activeInTree()) return nullptr;
  if (auto* t = Get<T>()) return t;
  for (const auto& child : children_) {
    if (auto* t = child->GetInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInTree()) return out;
  for (auto* t : GetAll<T>()) out.push_back(t);
  for (const auto& child : children_) {
    for (auto* t : child->GetAllInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::FindInScene() {
  World* w = World::Current();
  if (!w) return nullptr;
  T* found = nullptr;
  w->ForEachActiveObject([&](SceneObject& o) {
    if (found) return false;
    found = o.Get<T>();
    // True means go on: the walk continues until an active object has a T.
    return found == nullptr;
  });
  return found;
}

template <class T>
T* FirstComponentOf(SceneObject* object) {
  return object ? object->Get<T>() : nullptr;
}

// Defined here because it needs the complete SceneObject; a component without an owner finds
// nothing.
template <class T>
T* Component::Get() const {
  return owner_ ? owner_->Get<T>() : nullptr;
}

}  // namespace engine
