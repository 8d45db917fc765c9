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
// routines and delayed calls -> tweens -> deferred removals -> scene load.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  void MakeCurrent();
  // Unique over the process's life, unlike an address.
  unsigned long long id() const { return id_; }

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

  // Objects the last frame looked at: those whose components it updated, and
  // those the draw path measured or drew. A frame where nothing changed looks
  // only at the few objects with per-frame work, whatever the scene's size.
  struct Visits {
    int updated = 0;
    int drawn = 0;
    int total() const { return updated + drawn; }
  };
  const Visits& visits() const { return visits_; }
  void CountDrawn(int objects) { visits_.drawn += objects; }
  // The screen changed size: components resting until then are updated again.
  void ScreenResized();
  // Components on the update list: started, with an Update of their own.
  size_t UpdateListSize() const { return updaters_.size(); }
  // An object moved in the tree: the update list is put back in tree order.
  void TreeOrderChanged() {
    updatersSorted_ = false;
    ++shapeVersion_;
  }

  // What the draw path must look at again since the last frame drawn: the
  // objects noted as changed (a transform set, a renderable changed), with
  // their subtrees when their place changed; and, in order, what came into
  // the drawn tree (an object or subtree switched on, added or moved under
  // another parent, a component enabled) and what went from it (switched
  // off, removed, disabled).
  void NoteDrawChange(SceneObject& obj, bool withSubtree = true);
  void NoteCame(SceneObject& obj, bool withSubtree);
  void NoteWent(SceneObject& obj);
  void NoteWent(const Component& c);
  // What cannot be followed change by change (a scene load): the next frame
  // is gathered afresh.
  void NoteShapeLost();
  // Moves with every change of the tree's shape (what a cached answer about
  // it, such as the main camera, depends on).
  unsigned long long shapeVersion() const { return shapeVersion_; }
  struct DrawChange {
    std::shared_ptr<SceneObject> object;
    bool withSubtree;
  };
  struct ShapeChange {
    std::shared_ptr<SceneObject> came;  // alive and in this world when set
    bool withSubtree = true;
    std::vector<const Component*> went;  // keys only: they may be gone
  };
  // Hands over what was noted since the last call; false when something
  // could not be followed (the frame is then gathered afresh).
  bool TakeDrawChanges(std::vector<DrawChange>& out, std::vector<ShapeChange>& shape);
  // Counts the calls to TakeDrawChanges: a drawing kept from one call holds
  // only if no other drawing took the changes since.
  unsigned long long drawRound() const { return drawRound_; }

  // The earliest game time at which a delayed call, a timed routine wait or
  // a delayed removal is due; everyFrame is set when something must run on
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
  void ScheduleRemove(SceneObject* obj, double delaySeconds);
  void ScheduleRemove(Component* comp);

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
  struct DelayedCall {
    std::weak_ptr<Component> target;
    const Component* key;
    Name method;
    double due;
    double repeat;
    unsigned long long order;
  };
  struct PendingRemoval {
    std::weak_ptr<SceneObject> obj;
    double due;
  };

  void RunStarts();
  void RunUpdates();
  void RunInvokes();
  void RunRoutines();
  void RunRemovals();
  void RemoveNow(SceneObject& obj);
  void RemoveFromParent(SceneObject& obj);
  void EnterWorld(SceneObject& obj);
  void ActivateSubtree(SceneObject& obj);
  void DeactivateSubtree(SceneObject& obj);
  void QueueStart(Component& c);
  void ListForUpdates(Component& c);
  void SortUpdaters();
  void RemoveComponentNow(Component& c);

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::weak_ptr<Component>> pendingStart_;
  // Only components with per-frame work, in tree order; those switched off
  // or removed leave it at the next pass and come back when switched on.
  struct Updater {
    std::weak_ptr<Component> component;
    bool drop = false;
  };
  std::vector<Updater> updaters_;
  bool updatersSorted_ = true;
  // Off the update list until the screen's size changes.
  std::vector<std::weak_ptr<Component>> screenWaiters_;
  size_t screenWaitersPrune_ = 64;
  Visits visits_;
  struct NotedChange {
    std::weak_ptr<SceneObject> object;
    bool withSubtree;
  };
  std::vector<NotedChange> drawChanged_;
  struct NotedShape {
    std::weak_ptr<SceneObject> came;
    bool withSubtree;
    std::vector<const Component*> went;
  };
  std::vector<NotedShape> shapeChanged_;
  size_t shapeNoted_ = 0;
  unsigned long long drawRound_ = 1;
  unsigned long long shapeVersion_ = 0;
  bool drawChangeLost_ = false;
  unsigned long long id_ = 0;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<PendingRemoval> removals_;
  std::vector<std::weak_ptr<Component>> componentRemovals_;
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
