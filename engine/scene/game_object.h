#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class World;
class TypeInfo;

// A scene object: name, transform, parent, ordered children, components and
// an active flag. Objects are owned by their parent or by the world's root list.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // A new object at the top of the current world (not yet in any world when
  // there is none, e.g. while building a template).
  static GameObject* Create(std::string name);
  static std::shared_ptr<GameObject> CreateDetached(std::string name);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Keeps the world position by default, as moving an object under another does.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // A descendant by a "/"-separated path of names ("Pics/quan1").
  GameObject* FindChild(std::string_view path) const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool inWorld() const { return world_ != nullptr; }
  World* world() const { return world_; }
  bool keptAcrossLoads() const;

  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* AddComponent();
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  Component* GetComponentByType(const TypeInfo& type) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // For loaders and copies: adds without any lifecycle call; the object must
  // not be in the world yet.
  void AttachComponent(std::shared_ptr<Component> comp);

  // Messages by method name: to this object's components, or to the whole
  // subtree in hierarchy order. Inactive objects get none.
  void SendMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = false);
  void BroadcastMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = false);

  // The first active object of the world with this name.
  static GameObject* Find(std::string_view name);
  template <class T>
  static T* FindObjectOfType();

  static void Destroy(GameObject* obj, float delaySeconds = 0);
  static void Destroy(Component* comp);
  static void DontDestroyOnLoad(GameObject* obj);
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class World;
  friend class Component;
  friend class SceneLoader;

  void Walk(const std::function<void(GameObject&)>& fn);
  static bool IsA(const Component& c, const TypeInfo& type);

  std::string name_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool keepAcrossLoads_ = false;
  bool destroyRequested_ = false;
};

}  // namespace engine

#include "engine/scene/game_object_inl.h"
