/*
 * Runs one world of scene objects: it drives component callbacks, per-frame updates, delayed
 * calls, routines, removals and scene changes, and collects notes on what changed for the drawing
 * side. Step fixes the order within a frame, and each stage works on what was queued before it.
 * Callbacks may change the tree or the queues at any point, so loops here walk copies, swapped-out
 * batches or indices. Components are mostly held by weak reference and checked again before use.
 * Change notes gather until TakeDrawChanges collects them.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/rest.h"
#include "engine/core/scene_timing.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

World* gCurrent = nullptr;
// Delays arrive as floats (0.1f is a little above 0.1); a few microseconds of
// slack keeps "due at this frame" from slipping a whole frame.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

World::World() {
  static unsigned long long next = 1;
  id_ = next++;
  // Worlds can nest: the newest becomes current and remembers the one before it, which the
  // destructor puts back if this world is still current then.
  previous_ = gCurrent;
  gCurrent = this;
}

World::~World() {
  UnloadAll();
  // Objects kept across scene loads end with the world too; their OnRemove
  // runs, so state they hold outside the world (a running scene switch) is let go.
  for (auto& r : std::vector<std::shared_ptr<SceneObject>>(roots_)) RemoveNow(*r);
  // Any root still listed, for instance one added by an OnRemove above, is cut off from the world
  // without further callbacks, so it keeps no pointer to a dead world.
  for (auto& r : roots_) {
    r->Walk([](SceneObject& o) { o.world_ = nullptr; });
  }
  roots_.clear();
  // Removing components only flags their routines as stopped; the coroutine frames are freed here,
  // as no later pass will do it.
  for (auto& s : routines_) {
    if (s->top) s->top.destroy();
  }
  routines_.clear();
  SceneSwitcher::Get().WorldEnded(this);
  if (gCurrent == this) gCurrent = previous_;
}

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

void World::AddRoot(std::shared_ptr<SceneObject> obj) {
  if (!obj) return;
  obj->parent_ = nullptr;
  SceneObject& ref = *obj;
  roots_.push_back(std::move(obj));
  updatersSorted_ = false;
  ++shapeVersion_;
  EnterWorld(ref);
}

void World::RemoveRoot(const std::shared_ptr<SceneObject>& obj) {
  ++shapeVersion_;
  roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end());
}

void World::EnterWorld(SceneObject& obj) {
  // The whole subtree gets its world before the first callback runs, because ActivateSubtree skips
  // objects that belong elsewhere. An inactive object enters without callbacks.
  obj.Walk([this](SceneObject& o) { o.world_ = this; });
  if (obj.activeInTree()) {
    NoteCame(obj, true);
    ActivateSubtree(obj);
  }
}

void World::NoteDrawChange(SceneObject& obj, bool withSubtree) {
  unsigned long long& round = withSubtree ? obj.drawNotedTree_ : obj.drawNoted_;
  // An object is noted once a round: its stamp equals drawRound_ after the first note, and a
  // subtree note also covers later single ones. TakeDrawChanges raises drawRound_, which makes all
  // stamps stale without visiting the objects.
  if (round == drawRound_ || obj.drawNotedTree_ == drawRound_) return;
  round = drawRound_;
  if (drawChangeLost_) return;
  std::weak_ptr<SceneObject> w = obj.weak_from_this();
  // With nothing drawing (no renderer) the notes are never taken: past a
  // bound they become one "look at everything".
  constexpr size_t kMaxNotes = 4096;
  // An object that no shared_ptr owns cannot be referred to later, so it too falls back to looking
  // at everything.
  if (w.expired() || drawChanged_.size() >= kMaxNotes) {
    NoteShapeLost();
    return;
  }
  drawChanged_.push_back({std::move(w), withSubtree});
}

namespace {

// Past these, notes never taken (nothing drawing) become one "look at everything".
constexpr size_t kMaxShapeNotes = 1024;
constexpr size_t kMaxWentNoted = 16384;

}  // namespace

void World::NoteCame(SceneObject& obj, bool withSubtree) {
  ++shapeVersion_;
  if (drawChangeLost_) return;
  std::weak_ptr<SceneObject> w = obj.weak_from_this();
  if (w.expired() || shapeChanged_.size() >= kMaxShapeNotes) {
    NoteShapeLost();
    return;
  }
  shapeChanged_.push_back({std::move(w), withSubtree, {}});
}

void World::NoteWent(SceneObject& obj) {
  ++shapeVersion_;
  if (drawChangeLost_) return;
  // What left is kept as component addresses, since the objects may be gone when the notes are
  // taken. The addresses may dangle by then and must not be dereferenced.
  std::vector<const Component*> went;
  obj.Walk([&](SceneObject& o) {
    for (const auto& c : o.components_) went.push_back(c.get());
  });
  shapeNoted_ += went.size();
  // Two bounds apply, as one note can hold a large subtree: with 16000 addresses noted, one of 500
  // more passes the limit although few notes exist.
  if (shapeChanged_.size() >= kMaxShapeNotes || shapeNoted_ >= kMaxWentNoted) {
    NoteShapeLost();
    return;
  }
  shapeChanged_.push_back({{}, false, std::move(went)});
}

void World::NoteWent(const Component& c) {
  ++shapeVersion_;
  if (drawChangeLost_) return;
  if (shapeChanged_.size() >= kMaxShapeNotes) {
    NoteShapeLost();
    return;
  }
  ++shapeNoted_;
  shapeChanged_.push_back({{}, false, {&c}});
}

void World::NoteShapeLost() {
  // While this flag is set the note functions return early, so nothing piles up until
  // TakeDrawChanges clears it.
  drawChangeLost_ = true;
  // Nothing noted is needed any more; what the notes still hold goes now.
  std::vector<NotedChange>().swap(drawChanged_);
  std::vector<NotedShape>().swap(shapeChanged_);
  shapeNoted_ = 0;
}

bool World::TakeDrawChanges(std::vector<DrawChange>& out, std::vector<ShapeChange>& shape) {
  // False tells the caller that the notes were lost and everything must be looked at; both lists
  // are then empty. Either way a new round begins.
  bool ok = !drawChangeLost_;
  drawChangeLost_ = false;
  ++drawRound_;
  out.clear();
  shape.clear();
  if (ok) {
    out.reserve(drawChanged_.size());
    // One gone since was removed, and its going is among the shape's changes.
    for (auto& n : drawChanged_)
      if (auto o = n.object.lock()) out.push_back({std::move(o), n.withSubtree});
    shape.reserve(shapeChanged_.size());
    for (auto& n : shapeChanged_) {
      ShapeChange c;
      c.came = n.came.lock();
      // Gone or moved to another world: what it left is among the went.
      if (c.came && c.came->world_ != this) c.came.reset();
      c.withSubtree = n.withSubtree;
      c.went = std::move(n.went);
      if (c.came || !c.went.empty()) shape.push_back(std::move(c));
    }
  }
  drawChanged_.clear();
  shapeChanged_.clear();
  shapeNoted_ = 0;
  return ok;
}

void World::ForEachActiveObject(const std::function<bool(SceneObject&)>& fn) const {
  std::function<bool(SceneObject&)> visit = [&](SceneObject& o) {
    if (!o.active_) return true;
    // A false from fn ends the whole walk, not just this branch. An inactive object hides its
    // subtree.
    if (!fn(o)) return false;
    // The size is read again at each step, so children appended by fn are visited as well.
    for (size_t i = 0; i < o.children_.size(); ++i) {
      if (!visit(*o.children_[i])) return false;
    }
    return true;
  };
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (!visit(*roots_[i])) return;
  }
}

void World::AddSystem(FramePhase phase, std::function<void(World&)> fn) {
  systems_[static_cast<int>(phase)].push_back(std::move(fn));
}

// ---- lifecycle ------------------------------------------------------------

void World::ActivateSubtree(SceneObject& obj) {
  if (!obj.active_ || obj.world_ != this) return;
  Redraw::Mark();
  ++shapeVersion_;
  // OnCreate and OnActivate may add or remove components, so a copy is walked. The check below
  // passes over those that have left this object in the meantime.
  auto comps = obj.components_;
  for (auto& c : comps) {
    if (c->removed_ || c->owner_ != &obj) continue;
    if (!c->created_) {
      // Set before the call, so that a callback which activates the object again does not run
      // OnCreate twice. The same holds for activateCalled_ below.
      c->created_ = true;
      c->OnCreate();
    }
    if (!obj.activeInTree()) return;  // OnCreate switched it off again
    if (c->enabled_ && !c->activateCalled_ && !c->removed_) {
      c->activateCalled_ = true;
      c->OnActivate();
      QueueStart(*c);
    }
    // Has no effect on a component that has not begun yet; RunStarts lists it then. This is for
    // one that began earlier and is now switched back on.
    if (c->enabled_ && !c->removed_) ListForUpdates(*c);
  }
  auto kids = obj.children_;
  for (auto& k : kids) {
    if (k->parent_ == &obj) ActivateSubtree(*k);
  }
}

void World::DeactivateSubtree(SceneObject& obj) {
  Redraw::Mark();
  ++shapeVersion_;
  auto comps = obj.components_;
  for (auto& c : comps) {
    // OnDeactivate pairs with an earlier OnActivate, while routines stop for every component,
    // enabled or not. Delayed calls are not cancelled here, and started_ stays set, so OnBegin
    // does not run again on the next activation.
    if (c->activateCalled_) {
      c->activateCalled_ = false;
      c->OnDeactivate();
    }
    StopRoutines(*c);
  }
  auto kids = obj.children_;
  for (auto& k : kids) {
    // A child switched off by itself was not active in the tree, so its subtree has nothing to
    // undo.
    if (k->active_) DeactivateSubtree(*k);
  }
}

void World::Activate(SceneObject& obj) {
  NoteCame(obj, true);
  ActivateSubtree(obj);
}

void World::Deactivate(SceneObject& obj) {
  NoteWent(obj);
  DeactivateSubtree(obj);
}

void World::EnableComponent(Component& c) {
  Redraw::Mark();
  if (c.owner_) NoteCame(*c.owner_, false);
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  // enabled_ is tested again because OnCreate may have switched the component off.
  if (!c.activateCalled_ && c.enabled_) {
    c.activateCalled_ = true;
    c.OnActivate();
    QueueStart(c);
  }
  if (c.enabled_ && !c.removed_) ListForUpdates(c);
}

void World::DisableComponent(Component& c) {
  Redraw::Mark();
  NoteWent(c);
  // Unlike deactivating the object, this leaves the component's routines running. Its update entry
  // is dropped by the next RunUpdates, which sees enabled_ false.
  if (c.activateCalled_) {
    c.activateCalled_ = false;
    c.OnDeactivate();
  }
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(c.weak_from_this());
}

void World::RunStarts() {
  std::vector<std::weak_ptr<Component>> batch;
  // Components queued by an OnBegin go into the fresh list and begin in the next frame.
  batch.swap(pendingStart_);
  if (!batch.empty()) Redraw::Mark();
  for (auto& w : batch) {
    auto c = w.lock();
    if (!c) continue;
    // Cleared before the checks, so a component that is inactive now can be queued again when it
    // is next activated.
    c->startQueued_ = false;
    if (c->started_ || !c->activeAndEnabled()) continue;
    c->started_ = true;
    c->OnBegin();
    ListForUpdates(*c);
  }
}

void World::ListForUpdates(Component& c) {
  // updateListed_ keeps a component from being listed twice and is cleared when its entry is
  // dropped. An entry added here goes to the end, hence the new sort.
  if (c.updateListed_ || c.noFrameWork_ || !c.started_) return;
  c.updateListed_ = true;
  updaters_.push_back({c.weak_from_this(), false});
  updatersSorted_ = false;
}

void World::SortUpdaters() {
  updatersSorted_ = true;
  // Each entry's place in the tree: its root's index, each child index down
  // to its object, then its index among the object's components.
  struct Keyed {
    std::vector<size_t> path;
    Updater entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(updaters_.size());
  for (auto& u : updaters_) {
    auto c = u.component.lock();
    // Dead and dropped entries are left out of the rebuilt list.
    if (!c || u.drop) continue;
    Keyed k{{}, u};
    SceneObject* o = c->owner_;
    if (o) {
      const auto& comps = o->components_;
      // The path is gathered from the component upwards and reversed afterwards. Component 1 on
      // child 0 of root 2 gives 1, 0, 2 and then {2, 0, 1}. Comparison goes index by index with a
      // shorter prefix first, so {2, 0} runs before {2, 0, 1}, and that before {2, 1}.
      k.path.push_back(static_cast<size_t>(std::find(comps.begin(), comps.end(), c) - comps.begin()));
    }
    for (; o; o = o->parent_) {
      const auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
      auto at = std::find_if(siblings.begin(), siblings.end(), [o](const auto& s) { return s.get() == o; });
      k.path.push_back(static_cast<size_t>(at - siblings.begin()));
    }
    std::reverse(k.path.begin(), k.path.end());
    keyed.push_back(std::move(k));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return a.path < b.path; });
  updaters_.clear();
  for (auto& k : keyed) updaters_.push_back(std::move(k.entry));
}

void World::RunUpdates() {
  if (!updatersSorted_) SortUpdaters();
  // Entries added during the pass (a component switched back on) wait for
  // the next frame; indices stay valid as the list only grows meanwhile.
  const size_t n = updaters_.size();
  const SceneObject* last = nullptr;
  bool dropped = false;
  for (size_t i = 0; i < n; ++i) {
    // The strong reference keeps the component alive through its own Update, even if that drops
    // its last other owner.
    std::shared_ptr<Component> c = updaters_[i].component.lock();
    if (!c || updaters_[i].drop) {
      dropped = true;
      continue;
    }
    SceneObject* o = c->owner_;
    if (c->removed_ || !c->enabled_ || !o || o->world_ != this || !o->activeInTree()) {
      updaters_[i].drop = true;
      // With the flag cleared, the component can be listed anew when it is switched on again; the
      // old entry is marked and erased after the loop.
      c->updateListed_ = false;
      dropped = true;
      continue;
    }
    c->Update();
    // Counts objects, not components: the sort normally puts an object's components side by side,
    // so updates on A, A, B add 2.
    if (o != last) ++visits_.updated;
    last = o;
    // A request to rest holds once: the component leaves the update list and waits for
    // ScreenResized. waitsForScreen_ prevents a second entry if it is listed again before that and
    // rests once more.
    if (c->restsForScreen_) {
      c->restsForScreen_ = false;
      if (!c->waitsForScreen_) {
        c->waitsForScreen_ = true;
        screenWaiters_.push_back(c);
      }
      updaters_[i].drop = true;
      c->updateListed_ = false;
      dropped = true;
    } else if (c->noFrameWork_) {
      updaters_[i].drop = true;
      c->updateListed_ = false;
      dropped = true;
    }
  }
  if (dropped)
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(),
                                   [](const Updater& u) { return u.drop || u.component.expired(); }),
                    updaters_.end());
  // Scenes come and go between resizes: their waiters are let go now and then.
  if (screenWaiters_.size() >= screenWaitersPrune_) {
    std::erase_if(screenWaiters_, [](const std::weak_ptr<Component>& w) { return w.expired(); });
    // The next sweep comes when the list has doubled, so its cost stays small per entry: 100 left
    // gives 200, and 10 left gives the floor of 64.
    screenWaitersPrune_ = std::max<size_t>(64, 2 * screenWaiters_.size());
  }
}

void World::ScreenResized() {
  std::vector<std::weak_ptr<Component>> waiters;
  waiters.swap(screenWaiters_);
  for (const auto& w : waiters) {
    const std::shared_ptr<Component> c = w.lock();
    if (!c) continue;
    c->waitsForScreen_ = false;
    // Whether the object is active is not asked here; RunUpdates drops the entry if it is not.
    if (c->enabled_ && !c->removed_) ListForUpdates(*c);
  }
}

// ---- remove ---------------------------------------------------------------

void World::ScheduleRemove(SceneObject* obj, double delaySeconds) {
  if (!obj) return;
  // A negative delay counts as zero. Even then the object stays until RunRemovals, so the rest of
  // the frame can still use it.
  removals_.push_back({obj->weak_from_this(), time_ + std::max(0.0, delaySeconds)});
}

void World::ScheduleRemove(Component* comp) {
  if (!comp) return;
  componentRemovals_.push_back(comp->weak_from_this());
}

void World::RemoveComponentNow(Component& c) {
  if (c.removed_) return;
  ++shapeVersion_;
  if (c.activateCalled_) {
    c.activateCalled_ = false;
    c.OnDeactivate();
  }
  // From here on, update, delayed-call and routine passes skip the component, even if its object
  // lives on.
  c.removed_ = true;
  CancelCalls(c, std::nullopt);
  StopRoutines(c);
  // A component whose OnCreate never ran, as in an object that was never active, gets no OnRemove.
  if (c.created_) c.OnRemove();
}

void World::RemoveNow(SceneObject& obj) {
  Redraw::Mark();
  ++shapeVersion_;
  // The parent's list or roots_ may hold the last reference, which RemoveFromParent drops; the
  // walk after it still needs the object.
  std::shared_ptr<SceneObject> keep = obj.shared_from_this();
  if (obj.activeInTree()) {
    NoteWent(obj);
    // Deactivating the whole subtree first means that its OnDeactivate calls come before the first
    // OnRemove.
    DeactivateSubtree(obj);
  }
  obj.Walk([this](SceneObject& o) {
    o.removeRequested_ = true;
    auto comps = o.components_;
    for (auto& c : comps) RemoveComponentNow(*c);
  });
  RemoveFromParent(obj);
  // Done last, so that OnRemove can still reach the world through its object.
  obj.Walk([](SceneObject& o) { o.world_ = nullptr; });
}

void World::RemoveFromParent(SceneObject& obj) {
  ++shapeVersion_;
  std::shared_ptr<SceneObject> self = obj.shared_from_this();
  if (obj.parent_) {
    auto& s = obj.parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), self), s.end());
    obj.parent_ = nullptr;
  } else {
    RemoveRoot(self);
  }
}

void World::RunRemovals() {
  // Due objects are collected before any is removed: an OnRemove may schedule further removals,
  // which would invalidate the iterator.
  std::vector<std::shared_ptr<SceneObject>> due;
  for (auto it = removals_.begin(); it != removals_.end();) {
    auto o = it->obj.lock();
    if (!o) {
      it = removals_.erase(it);
    } else if (it->due <= time_ + kTimeEpsilon) {
      due.push_back(o);
      it = removals_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& o : due) {
    // Skips an object that is already gone, such as one scheduled twice or a child whose parent
    // was removed earlier in this loop.
    if (o->world_ == this) RemoveNow(*o);
  }
  std::vector<std::weak_ptr<Component>> comps;
  // Component removals asked for during this loop land in the new list and wait for the next
  // frame.
  comps.swap(componentRemovals_);
  for (auto& w : comps) {
    auto c = w.lock();
    if (!c || !c->owner_) continue;
    SceneObject* owner = c->owner_;
    NoteWent(*c);
    RemoveComponentNow(*c);
    auto& list = owner->components_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    c->owner_ = nullptr;
  }
}

// ---- delayed calls --------------------------------------------------------

void World::CallLater(Component& c, Name method, double delay, double repeat) {
  if (!c.type().FindMethod(method)) {
    Log::Error("CallLater: " + c.type().name + " has no method " + method.str());
    return;
  }
  // The raw address serves as a key to compare with, the weak reference as the way to reach the
  // component. A negative repeat means that the call runs once.
  delayedCalls_.push_back(
      {c.weak_from_this(), &c, method, time_ + std::max(0.0, delay), repeat, nextOrder_++});
}

void World::CancelCalls(const Component& c, std::optional<Name> method) {
  delayedCalls_.erase(
      std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                     [&](const DelayedCall& i) { return i.key == &c && (!method || i.method == *method); }),
      delayedCalls_.end());
}

bool World::HasPendingCall(const Component& c, Name method) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& i) {
    return i.key == &c && i.method == method && !i.target.expired();
  });
}

void World::RunInvokes() {
  // Calls added or rearmed during the pass get an order from passStart upwards and wait for the
  // next pass. So a method that schedules itself with no delay cannot loop forever.
  const unsigned long long passStart = nextOrder_;
  for (;;) {
    auto best = delayedCalls_.end();
    for (auto it = delayedCalls_.begin(); it != delayedCalls_.end(); ++it) {
      // The slack lets a call due at 1.000005 run when time_ is 1.0. Among due calls the earliest
      // goes first, with equal times settled by order.
      if (it->order >= passStart || it->due > time_ + kTimeEpsilon) continue;
      if (best == delayedCalls_.end() || it->due < best->due ||
          (it->due == best->due && it->order < best->order))
        best = it;
    }
    if (best == delayedCalls_.end()) return;
    // A copy, because the called method may add or cancel calls and so move the list's storage.
    // For the same reason each turn searches from the start.
    DelayedCall call = *best;
    if (call.repeat >= 0) {
      // Rearmed before the call, so the method can cancel its own repetition. The next time counts
      // from the due time, not from now: due 1.0 with repeat 0.5 becomes 1.5 even when run at 1.2.
      // A repeat of 0 runs once per pass.
      best->due += std::max(call.repeat, 1e-6);
      best->order = nextOrder_++;
    } else {
      delayedCalls_.erase(best);
    }
    auto target = call.target.lock();
    if (!target || target->removed_) {
      delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(),
                                         [](const DelayedCall& i) { return i.target.expired(); }),
                          delayedCalls_.end());
      continue;
    }
    // What the call changes on screen notes itself (setters, Changed()); a
    // call that only counts, as the idle hint's tick does, lets the loop sleep.
    target->CallMethod(call.method);
  }
}

// ---- routines -------------------------------------------------------------

unsigned long long World::StartRoutine(Component& c, Routine routine) {
  // The body runs at once up to its first wait, before StartRoutine returns. Taking the handle out
  // of routine makes this world responsible for destroying the frame.
  auto handle = routine.Release();
  if (!handle) return 0;
  auto state = std::make_shared<RoutineState>();
  state->id = nextRoutineId_++;
  state->owner = c.weak_from_this();
  state->top = handle;
  state->resumePoint = handle;
  handle.promise().state = state.get();
  // Listed before it first resumes, so the body can be stopped from within, for example by
  // removing its own component.
  routines_.push_back(state);
  // While running is set, RunRoutines does not destroy the frame, which would pull it from under
  // the executing body.
  state->running = true;
  handle.resume();
  state->running = false;
  // A body that finished or was stopped in its first run is freed right away; the returned id then
  // matches nothing.
  if (state->finished || state->stopped) {
    handle.destroy();
    state->top = {};
    routines_.erase(std::remove(routines_.begin(), routines_.end(), state), routines_.end());
  }
  return state->id;
}

void World::StopRoutine(unsigned long long id) {
  for (auto& s : routines_) {
    // Only flagged, since the routine may be the very one calling; its frame is freed once it is
    // no longer running.
    if (s->id == id) s->stopped = true;
  }
}

void World::StopRoutines(const Component& c) {
  for (auto& s : routines_) {
    auto owner = s->owner.lock();
    // Routines whose owner is already gone are stopped along the way.
    if (!owner || owner.get() == &c) s->stopped = true;
  }
}

size_t World::RoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const auto& s) { return !s->finished && !s->stopped; }));
}

void World::RunRoutines() {
  // Resumed bodies may start routines and grow routines_, so a copy is walked. New ones have had
  // their first run in StartRoutine and are looked at again in the next pass.
  auto batch = routines_;
  for (auto& s : batch) {
    if (s->finished || s->stopped) continue;
    auto owner = s->owner.lock();
    if (!owner || owner->removed_) {
      s->stopped = true;
      continue;
    }
    bool ready = false;
    switch (s->wait) {
      case RoutineState::Wait::None:
        ready = true;
        break;
      case RoutineState::Wait::NextFrame:
        ready = frameCount_ > s->waitFrame;
        break;
      case RoutineState::Wait::Seconds:
        // Both conditions must hold, so even a wait of 0 seconds lasts one frame.
        ready = frameCount_ > s->waitFrame && time_ + kTimeEpsilon >= s->until;
        break;
      case RoutineState::Wait::Until:
        ready = !s->predicate || s->predicate();
        break;
    }
    if (!ready) continue;
    // Reset before resuming, because the body sets its next wait while it runs.
    s->wait = RoutineState::Wait::None;
    s->predicate = nullptr;
    Redraw::Mark();
    s->running = true;
    s->resumePoint.resume();
    s->running = false;
  }
  for (auto it = routines_.begin(); it != routines_.end();) {
    auto& s = *it;
    // Freed after the loop above, in one place, whether a routine ended by itself, was stopped by
    // another or lost its owner.
    if ((s->finished || s->stopped) && !s->running) {
      if (s->top) s->top.destroy();
      s->top = {};
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- frame ----------------------------------------------------------------

void World::Step(double deltaSeconds) {
  World* prev = gCurrent;
  gCurrent = this;
  inFrame_ = true;
  ++frameCount_;
  visits_ = {};
  deltaTime_ = static_cast<float>(deltaSeconds);
  // Time advances before any stage runs, so all of them see the same time and frame number.
  time_ += deltaSeconds;
  for (auto& s : systems_[static_cast<int>(FramePhase::Input)]) s(*this);
  RunStarts();
  RunUpdates();
  RunInvokes();
  RunRoutines();
  for (auto& s : systems_[static_cast<int>(FramePhase::AfterRoutines)]) s(*this);
  // Removals come after updates, calls and routines, so an object removed during those stages
  // stays in the tree until they are done.
  RunRemovals();
  if (pendingScene_) {
    std::string name = *pendingScene_;
    // Cleared before loading, so a scene requested by a callback during the load is kept for the
    // next frame.
    pendingScene_.reset();
    LoadSceneNow(name);
  }
  for (auto& s : systems_[static_cast<int>(FramePhase::EndOfFrame)]) s(*this);
  inFrame_ = false;
  gCurrent = prev ? prev : this;
}

std::optional<double> World::NextDue(bool& everyFrame) const {
  // Tells the caller how long the loop may sleep: everyFrame means that work is waiting for the
  // very next frame, the result is the earliest known time. A call due at 5.0 and a removal at 3.5
  // give 3.5.
  everyFrame = !pendingStart_.empty() || pendingScene_.has_value() || !componentRemovals_.empty();
  std::optional<double> due;
  auto take = [&](double t) {
    // Never (a track of unknown length) is no time to wake for.
    if (std::isfinite(t) && (!due || t < *due)) due = t;
  };
  for (const auto& i : delayedCalls_)
    if (!i.target.expired()) take(i.due);
  for (const auto& d : removals_)
    if (!d.obj.expired()) take(d.due);
  for (const auto& s : routines_) {
    if (s->finished || s->stopped) continue;
    if (s->wait == RoutineState::Wait::Seconds) {
      // A wait also lasts at least one frame, which a sleep gives it.
      take(s->until);
    } else {
      // Waits for a frame or a condition have no time to wake at, so they need every frame.
      everyFrame = true;
    }
  }
  for (const auto& source : dueSources_)
    if (auto t = source(*this, everyFrame)) take(*t);
  return due;
}

// ---- scenes ---------------------------------------------------------------

void World::RequestSceneLoad(std::string name) { pendingScene_ = std::move(name); }

void World::UnloadAll() {
  // A whole scene going is no change to follow one by one.
  NoteShapeLost();
  // RemoveNow erases from roots_, so a copy is walked. Objects marked to be kept stay, with their
  // state.
  auto roots = roots_;
  for (auto& r : roots) {
    if (!r->keepAcrossLoads_) RemoveNow(*r);
  }
}

bool World::LoadSceneNow(const std::string& name) {
  SceneTiming::LoadBegan();
  // The new scene is read whole first: a scene that fails leaves the old one
  // as it was. Its pictures wait until the old scene has gone.
  SceneLoader::AfterRelease later;
  auto loaded = SceneLoader::LoadScene(name, &later);
  if (!loaded.ok()) {
    Log::Error(loaded.error());
    return false;
  }
  World* prev = gCurrent;
  gCurrent = this;
  UnloadAll();
  // Cached templates hold their atlases and sounds, decoded once an instance
  // drew or played them: what the old scene used goes with it. The new
  // scene's objects hold what they use, and a template it instantiates
  // later is read again.
  SceneLoader::ClearCache();
  currentScene_ = name;
  ++sceneGeneration_;
  ++shapeVersion_;
  NoteShapeLost();
  Redraw::Mark();
  // A new screen is something new to look at: its loops play a while first.
  Rest::Touch(time_);
  // Kept objects stay in front; the new scene's roots start at this index.
  const size_t first = roots_.size();
  for (auto& r : *loaded) {
    r->parent_ = nullptr;
    // Every new root is listed and has its world before the first one is activated below, so an
    // OnCreate can already find the rest of the scene.
    r->Walk([this](SceneObject& o) { o.world_ = this; });
    roots_.push_back(r);
  }
  // What the old scene decoded and the new one does not draw (a page of an
  // atlas both use) goes before the new scene's pictures come.
  if (sceneReleased_) sceneReleased_(*this);
  for (auto& f : later) f();
  // Copied because callbacks may change roots_ during activation; the check in the loop skips a
  // root that an earlier callback removed.
  auto added =
      std::vector<std::shared_ptr<SceneObject>>(roots_.begin() + static_cast<long>(first), roots_.end());
  for (auto& r : added) {
    if (r->world_ == this && r->activeInTree()) ActivateSubtree(*r);
  }
  Log::Debug("scene loaded: " + name);
  gCurrent = prev ? prev : this;
  return true;
}

// ---- time -----------------------------------------------------------------

float Time::deltaTime() { return gCurrent ? gCurrent->deltaTime() : 0.0f; }
float Time::time() { return gCurrent ? static_cast<float>(gCurrent->time()) : 0.0f; }
// Keeps the precision that a float loses as time grows: near 100000 seconds, neighbouring floats
// are about 0.008 seconds apart.
double Time::timeAsDouble() { return gCurrent ? gCurrent->time() : 0.0; }
unsigned long long Time::frameCount() { return gCurrent ? gCurrent->frameCount() : 0; }

}  // namespace engine
