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
class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  explicit SceneObject(std::string name = "SceneObject");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // A new object at the top of the current world (not yet in any world when
  // there is none, e.g. while building a template).
  static SceneObject* Create(std::string name);
  static std::shared_ptr<SceneObject> CreateDetached(std::string name);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  // Keeps the world position by default, as moving an object under another does.
  void SetParent(SceneObject* newParent, bool keepWorldPosition = true);
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const;
  // A descendant by a "/"-separated path of names ("Pics/quan1").
  SceneObject* FindChild(std::string_view path) const;

  bool active() const { return active_; }
  bool activeInTree() const;
  void SetActive(bool active);
  bool inWorld() const { return world_ != nullptr; }
  World* world() const { return world_; }
  bool keptAcrossLoads() const;

  Component* Add(const TypeInfo& type);
  template <class T>
  T* Add();
  template <class T>
  T* Get() const;
  template <class T>
  std::vector<T*> GetAll() const;
  template <class T>
  T* GetInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // For loaders and copies: adds without any lifecycle call; the object must
  // not be in the world yet.
  void AttachComponent(std::shared_ptr<Component> comp);

  // Messages by method name: to this object's components, or to the whole
  // subtree in tree order. Inactive objects get none.
  void CallOnObject(std::string_view method, const Value& arg = {}, bool requireReceiver = false);
  void CallOnTree(std::string_view method, const Value& arg = {}, bool requireReceiver = false);

  // The first active object of the world with this name.
  static SceneObject* FindActive(std::string_view name);
  template <class T>
  static T* FindInScene();

  static void Remove(SceneObject* obj, float delaySeconds = 0);
  static void Remove(Component* comp);
  static void KeepAcrossScenes(SceneObject* obj);
  bool removeRequested() const { return removeRequested_; }
  // What this object draws changed (a renderable's field, a node's size):
  // the next frame measures it again. Transforms and switching note
  // themselves.
  void DrawChanged();

 private:
  friend class World;
  friend class Component;
  friend class SceneLoader;

  void Walk(const std::function<void(SceneObject&)>& fn);

  std::string name_;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool active_ = true;
  bool keepAcrossLoads_ = false;
  bool removeRequested_ = false;
  // The draw rounds this object was last noted in as changed, alone or with its subtree.
  unsigned long long drawNoted_ = 0;
  unsigned long long drawNotedTree_ = 0;
};

}  // namespace engine

#include "engine/scene/scene_object_inl.h"
