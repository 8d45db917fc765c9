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

class SceneObject;
class Transform;
class TypeInfo;
struct LoadContext;
class Routine;
using RoutineId = unsigned long long;

// Behaviour attached to one object. The engine calls OnCreate when the object
// first becomes active in the world, OnActivate/OnDeactivate as it is switched, OnBegin
// before the first Update (on the next frame for objects made during a frame),
// Update every frame, and OnRemove when the object or component goes.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // Copies carry the fields only; a copy belongs to no object until added.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const TypeInfo& type() const = 0;

  SceneObject* sceneObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the world.
  bool activeAndEnabled() const;

  template <class T>
  T* Get() const;

  // Delayed calls by method name.
  void CallLater(std::string_view method, float delaySeconds);
  void CallRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelCalls(std::string_view method);
  void CancelCalls();
  bool HasPendingCall(std::string_view method) const;

  // Timed routines owned by this component: run at once to their first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls a registered method of this component by name; false when it has none.
  bool CallMethod(Name method, const Value& arg = {});

 protected:
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnBegin() {}
  // A component that does not override this has no per-frame work: the
  // first call takes it off the world's update list for good.
  virtual void Update() { noFrameWork_ = true; }
  // Called from Update: no per-frame work until the screen changes size (a
  // layout fitted to it); Update runs again at the first frame of a new size,
  // and when the component is switched on again.
  void RestUntilScreenResize() { restsForScreen_ = true; }
  virtual void OnDeactivate() {}
  virtual void OnRemove() {}
  // After scene data has set the fields and references, before OnCreate.
  virtual void OnLoaded(LoadContext&) {}
  // Once every object of its load exists: an error text fails the load.
  virtual Status CheckLoaded() const { return Status::Ok(); }

 private:
  friend class SceneObject;
  friend class World;
  friend class SceneLoader;
  friend class SceneLoaderAccess;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool activateCalled_ = false;
  bool removed_ = false;
  bool startQueued_ = false;
  bool updateListed_ = false;
  bool noFrameWork_ = false;
  bool restsForScreen_ = false;
  bool waitsForScreen_ = false;
};

}  // namespace engine

// One identity macro per component class: the type name and its registry entry.
#define TS_COMPONENT(T)                                                             \
 public:                                                                            \
  static constexpr const char* kTypeName = #T;                                      \
  const ::engine::TypeInfo& type() const override { return ::engine::TypeOf<T>(); } \
                                                                                    \
 private:
