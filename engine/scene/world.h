#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/name.h"
#include "engine/scene/routine.h"
#include "engine/scene/value.h"

namespace engine {

class SceneObject;
class Component;

enum class FramePhase { Input, AfterRoutines, EndOfFrame };

// The engine's scene graph and clock: one frame is input -> OnBegin/Update ->
// routines and delayed calls -> tweens -> deferred destroys -> scene load.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  void MakeCurrent();

  // Objects
  void AddRoot(std::shared_ptr<SceneObject> obj);
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
  // Moves an object already in this world to or from the root list, with no lifecycle calls.
  void AppendRoot(std::shared_ptr<SceneObject> obj) { roots_.push_back(std::move(obj)); }
  void RemoveRoot(const std::shared_ptr<SceneObject>& obj);
  // Tree order over active objects; the callback returns false to stop.
  void ForEachActiveObject(const std::function<bool(SceneObject&)>& fn) const;

  // Frame
  void Step(double deltaSeconds);
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  unsigned long long frameCount() const { return frameCount_; }
  bool inFrame() const { return inFrame_; }

  // The earliest game time at which a delayed call, a timed routine wait or
  // a delayed destroy is due; everyFrame is set when something must run on
  // the very next frame (a routine waiting a frame or on a condition, a start,
  // a scene load).
  std::optional<double> NextDue(bool& everyFrame) const;

  // Other parts' own due times (sound starts and ends), taken into NextDue.
  using DueSource = std::function<std::optional<double>(const World&, bool& everyFrame)>;
  void AddDueSource(DueSource fn) { dueSources_.push_back(std::move(fn)); }

  // Systems that other engine parts (input, tweens, network, audio) hook in.
  void AddSystem(FramePhase phase, std::function<void(World&)> fn);

  // Scenes: a load asked for during a frame happens at its end.
  void RequestSceneLoad(std::string name);
  // Loads at once; on failure logs one line and keeps the current scene.
  bool LoadSceneNow(const std::string& name);
  const std::string& currentScene() const { return currentScene_; }
  // Counts successful scene loads.
  unsigned long long sceneGeneration() const { return sceneGeneration_; }
  std::optional<std::string> pendingScene() const { return pendingScene_; }
  // Called in a scene load once the old scene has gone and the new one's
  // objects are in the world, before they load their pictures and wake.
  void SetSceneReleasedCallback(std::function<void(World&)> fn) { sceneReleased_ = std::move(fn); }
  void UnloadAll();

  // Lifecycle plumbing used by SceneObject and Component.
  void Activate(SceneObject& obj);
  void Deactivate(SceneObject& obj);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void ScheduleDestroy(SceneObject* obj, double delaySeconds);
  void ScheduleDestroy(Component* comp);

  // Delayed calls by name
  void CallLater(Component& c, Name method, double delay, double repeat);
  void CancelCalls(const Component& c, std::optional<Name> method);
  bool HasPendingCall(const Component& c, Name method) const;

  // Routines
  unsigned long long StartRoutine(Component& c, Routine routine);
  void StopRoutine(unsigned long long id);
  void StopRoutines(const Component& c);
  size_t RoutineCount() const;

 private:
  struct Invocation {
    std::weak_ptr<Component> target;
    const Component* key;
    Name method;
    double due;
    double repeat;
    unsigned long long order;
  };
  struct PendingDestroy {
    std::weak_ptr<SceneObject> obj;
    double due;
  };

  void RunStarts();
  void RunUpdates();
  void RunInvokes();
  void RunRoutines();
  void RunDestroys();
  void DestroyNow(SceneObject& obj);
  void RemoveFromParent(SceneObject& obj);
  void EnterWorld(SceneObject& obj);
  void ActivateSubtree(SceneObject& obj);
  void DeactivateSubtree(SceneObject& obj);
  void QueueStart(Component& c);
  void DestroyComponentNow(Component& c);

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<Invocation> invokes_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<PendingDestroy> destroys_;
  std::vector<std::weak_ptr<Component>> componentDestroys_;
  std::vector<std::function<void(World&)>> systems_[3];
  std::vector<DueSource> dueSources_;
  std::string currentScene_;
  std::optional<std::string> pendingScene_;
  std::function<void(World&)> sceneReleased_;
  double time_ = 0;
  float deltaTime_ = 0;
  unsigned long long frameCount_ = 0;
  unsigned long long nextOrder_ = 1;
  unsigned long long nextRoutineId_ = 1;
  bool inFrame_ = false;
  unsigned long long sceneGeneration_ = 0;
  World* previous_ = nullptr;
};

// The clock as game code reads it.
class Time {
 public:
  static float deltaTime();
  static float time();
  static double timeAsDouble();
  static unsigned long long frameCount();
};

}  // namespace engine
