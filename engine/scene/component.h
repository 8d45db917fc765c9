#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/name.h"
#include "engine/core/status.h"
#include "engine/scene/ref.h"
#include "engine/scene/value.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
struct LoadContext;
class Routine;
using RoutineId = unsigned long long;

// Behaviour attached to one object. The engine calls Awake when the object
// first becomes active in the world, OnEnable/OnDisable as it is switched, Start
// before the first Update (on the next frame for objects made during a frame),
// Update every frame, and OnDestroy when the object or component goes.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copies carry the fields only; a copy belongs to no object until added.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const TypeInfo& type() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the world.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Delayed calls by method name.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Timed routines owned by this component: run at once to their first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls a registered method of this component by name; false when it has none.
  bool CallMethod(Name method, const Value& arg = {});

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // After scene data has set the fields and references, before Awake.
  virtual void OnLoaded(LoadContext&) {}
  // Once every object of its load exists: an error text fails the load.
  virtual Status CheckLoaded() const { return Status::Ok(); }

 private:
  friend class GameObject;
  friend class World;
  friend class SceneLoader;
  friend class SceneLoaderAccess;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool destroyed_ = false;
  bool startQueued_ = false;
};

}  // namespace engine

// One identity macro per component class: the type name and its registry entry.
#define TS_COMPONENT(T)                                                          \
 public:                                                                        \
  static constexpr const char* kTypeName = #T;                                  \
  const ::engine::TypeInfo& type() const override { return ::engine::TypeOf<T>(); } \
                                                                                \
 private:
