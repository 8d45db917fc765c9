/*
 * Keeps a tree of scene objects consistent while it is built, moved, switched, searched and
 * messaged. Parents own children through shared pointers, and back pointers to parent, owner and
 * world are raw, so the two sides are always changed together here. An object counts as active
 * only if it and its ancestors are; when a change alters that inside a world, the world is told
 * through Activate or Deactivate. Removal is merely scheduled with the world, so lookups and
 * message calls must skip components already marked removed.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(this) {}

// Components and children are shared and may outlive this object, so their raw back pointers are
// cleared rather than left dangling.
SceneObject::~SceneObject() {
  for (auto& c : components_) c->owner_ = nullptr;
  for (auto& ch : children_) ch->parent_ = nullptr;
}

// The world's root list takes the owning reference, so the returned pointer is a borrowed one.
// Without a current world the result is null; CreateDetached needs no world, but there the caller
// must hold the reference.
SceneObject* SceneObject::Create(std::string name) {
  World* w = World::Current();
  if (!w) {
    Log::Error("SceneObject::Create(\"" + name + "\") without a world");
    return nullptr;
  }
  auto obj = std::make_shared<SceneObject>(std::move(name));
  SceneObject* raw = obj.get();
  w->AddRoot(std::move(obj));
  return raw;
}

std::shared_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
  return std::make_shared<SceneObject>(std::move(name));
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
  if (newParent == parent_) return;
  Redraw::Mark();
  // Walking up from the new parent finds a cycle before anything is changed: with A above B,
  // A.SetParent(B) meets A on the way up and is refused.
  for (SceneObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("SetParent: \"" + name_ + "\" cannot become a child of its own descendant");
      return;
    }
  }
  // World values and the old active state depend on the current ancestors, so they are read before
  // the links change.
  const Vec3 worldPos = transform_.position();
  const Vec3 worldRotation = transform_.rotation();
  const Vec3 worldScale = transform_.worldScale();
  const bool wasActive = world_ && activeInTree();
  World* targetWorld = newParent ? newParent->world_ : (world_ ? world_ : World::Current());

  // The old parent or the root list may hold the last other reference; this one keeps the object
  // alive until its new owner has it.
  std::shared_ptr<SceneObject> self = shared_from_this();
  // Drawn from its new place: in the tree's order, under other clips.
  if (wasActive) world_->NoteWent(*this);
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  } else if (world_) {
    world_->RemoveRoot(self);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(self);
  }
  if (world_) world_->TreeOrderChanged();

  if (keepWorldPosition) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRotation);
    // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An axis
    // on which the parent's scale is 0 gets 0, avoiding a division by zero.
    const Vec3 ps = newParent ? newParent->transform_.worldScale() : Vec3::One();
    transform_.SetLocalScale(
        {ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0, ps.z ? worldScale.z / ps.z : 0});
  }

  if (!newParent) {
    if (!targetWorld) return;
    // These differ only when the object had no world, since a root otherwise stays in its own.
    if (world_ != targetWorld) {
      targetWorld->AddRoot(self);
      return;
    }
    // A root of its own world: switched on, off or kept as under a parent.
    targetWorld->AppendRoot(self);
  } else if (!world_ && targetWorld) {
    // Joining the world under a parent that lives in it.
    Walk([&](SceneObject& o) { o.world_ = targetWorld; });
    // The whole subtree already knows its world here, so code run by the activation can rely on it
    // at any depth.
    if (activeInTree()) targetWorld->Activate(*this);
    return;
  }
  if (world_) {
    // Compares the state under the old ancestors with that under the new ones, so an object moved
    // from an active parent to an inactive one is deactivated although its own flag never changed.
    const bool nowActive = activeInTree();
    if (wasActive && !nowActive) world_->Deactivate(*this);
    if (!wasActive && nowActive) world_->Activate(*this);
    if (wasActive && nowActive) world_->NoteCame(*this, true);
  }
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// Descends one name per step; an empty path gives this object itself.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    // The first child with the name wins and there is no backtracking: if two children are called
    // "Pics", only the first is searched for "quan1".
    for (const auto& c : cur->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

void SceneObject::DrawChanged() {
  Redraw::Mark();
  if (world_) world_->NoteDrawChange(*this, false);
}

bool SceneObject::activeInTree() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  Redraw::Mark();
  // Under an inactive parent the flag is stored but nothing changes in effect, so the world is not
  // told.
  const bool parentActive = !parent_ || parent_->activeInTree();
  active_ = active;
  if (!world_ || !parentActive) return;
  if (active) {
    world_->Activate(*this);
  } else {
    world_->Deactivate(*this);
  }
}

bool SceneObject::keptAcrossLoads() const {
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->keepAcrossLoads_;
}

Component* SceneObject::Add(const TypeInfo& type) {
  std::shared_ptr<Component> c = type.create ? type.create() : nullptr;
  if (!c) {
    Log::Error("Add: type " + type.name + " cannot be created");
    return nullptr;
  }
  Component* raw = c.get();
  AttachComponent(std::move(c));
  // Attached before this call, so the new component has its owner when the world activates it.
  if (world_ && activeInTree()) world_->Activate(*this);
  return raw;
}

void SceneObject::AttachComponent(std::shared_ptr<Component> comp) {
  comp->owner_ = this;
  components_.push_back(std::move(comp));
}

void SceneObject::Walk(const std::function<void(SceneObject&)>& fn) {
  fn(*this);
  // A copy, so the callback may add or remove children during the walk; the object itself is
  // visited before them.
  auto kids = children_;
  for (auto& k : kids) k->Walk(fn);
}

void SceneObject::CallOnObject(std::string_view method, const Value& arg, bool requireReceiver) {
  const Name n(method);
  bool received = false;
  if (activeInTree()) {
    auto comps = components_;
    for (auto& c : comps) {
      // The call stands left of the || so that later components still get the message after one
      // has received it. The checks repeat per component because an earlier handler may have
      // removed or detached it.
      if (!c->removed_ && c->owner_ == this) received = c->CallMethod(n, arg) || received;
    }
  }
  if (!received && requireReceiver)
    Log::Error("CallOnObject " + std::string(method) + " has no receiver on \"" + name_ + "\"");
}

// Collects the active subtree first and calls second, holding references, so handlers can
// restructure the tree without disturbing the iteration.
void SceneObject::CallOnTree(std::string_view method, const Value& arg, bool requireReceiver) {
  const Name n(method);
  std::vector<std::shared_ptr<SceneObject>> order;
  std::function<void(const std::shared_ptr<SceneObject>&)> collect =
      [&](const std::shared_ptr<SceneObject>& o) {
        if (!o->active_) return;
        order.push_back(o);
        for (const auto& c : o->children_) collect(c);
      };
  if (activeInTree()) collect(shared_from_this());
  bool received = false;
  for (auto& o : order) {
    // An earlier handler may have switched this object or an ancestor off since it was collected.
    if (!o->activeInTree()) continue;
    auto comps = o->components_;
    for (auto& c : comps) {
      if (!c->removed_ && c->owner_ == o.get()) received = c->CallMethod(n, arg) || received;
    }
  }
  if (!received && requireReceiver)
    Log::Error("CallOnTree " + std::string(method) + " has no receiver below \"" + name_ + "\"");
}

SceneObject* SceneObject::FindActive(std::string_view name) {
  World* w = World::Current();
  if (!w) return nullptr;
  SceneObject* found = nullptr;
  w->ForEachActiveObject([&](SceneObject& o) {
    if (o.name_ == name) {
      found = &o;
      return false;
    }
    return true;
  });
  return found;
}

void SceneObject::Remove(SceneObject* obj, float delaySeconds) {
  if (!obj) return;
  if (!obj->world_) {
    Log::Warning("Remove of \"" + obj->name_ + "\" outside the world: ignored");
    return;
  }
  obj->world_->ScheduleRemove(obj, delaySeconds);
}

// Unlike the object overload, a component without an owner or a world is ignored without a log
// line.
void SceneObject::Remove(Component* comp) {
  if (!comp || !comp->owner_ || !comp->owner_->world_) return;
  comp->owner_->world_->ScheduleRemove(comp);
}

void SceneObject::KeepAcrossScenes(SceneObject* obj) {
  if (!obj) return;
  SceneObject* root = obj;
  while (root->parent_) root = root->parent_;
  // The flag sits on the root because keptAcrossLoads reads only that one; keeping a child
  // therefore keeps its whole tree.
  root->keepAcrossLoads_ = true;
}

}  // namespace engine
