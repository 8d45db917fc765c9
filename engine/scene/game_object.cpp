/*
 * Keeps the object tree consistent while objects are moved, switched on or off, searched and sent
 * messages. Ownership runs downward through shared pointers in the child and component lists,
 * while parent, owner and world are raw back links that must be updated along with those lists.
 * SetParent and SetActive change links and flags first and then tell the world, which is called
 * only when the effective active state changed. Destruction is merely requested here and handed to
 * the world.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

// Components and children can outlive this object when someone else holds a shared pointer to
// them, so their back links are cleared rather than left dangling.
GameObject::~GameObject() {
  for (auto& c : components_) c->owner_ = nullptr;
  for (auto& ch : children_) ch->parent_ = nullptr;
}

GameObject* GameObject::Create(std::string name) {
  World* w = World::Current();
  if (!w) {
    Log::Error("GameObject::Create(\"" + name + "\") without a world");
    return nullptr;
  }
  auto obj = std::make_shared<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  w->AddRoot(std::move(obj));
  return raw;
}

std::shared_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::make_shared<GameObject>(std::move(name));
}

// Works in a fixed order: reject cycles, record the world-space pose, unlink, link, restore the
// pose, then settle world membership and activation. The object must already be owned by a
// shared_ptr, because shared_from_this throws otherwise.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  Redraw::Mark();
  // The walk starts at newParent itself, so parenting an object to itself is refused too. A cycle
  // would make the upward walks in this file endless.
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("SetParent: \"" + name_ + "\" cannot become a child of its own descendant");
      return;
    }
  }
  // These values depend on the old parent chain and have to be read before parent_ changes.
  const Vec3 worldPos = transform_.position();
  const Vec3 worldEuler = transform_.eulerAngles();
  const Vec3 worldScale = transform_.lossyScale();
  const bool wasActive = world_ && activeInHierarchy();
  World* targetWorld = newParent ? newParent->world_ : (world_ ? world_ : World::Current());

  // The old parent's list or the root list may hold the last shared pointer; self keeps the object
  // alive between removal and reinsertion.
  std::shared_ptr<GameObject> self = shared_from_this();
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

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetEulerAngles(worldEuler);
    // Local scale is the old world scale divided by the new parent's, per axis: world 6 under a
    // parent of 2 gives 3. A parent axis of 0 yields 0 instead of a division by zero.
    const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::One();
    transform_.SetLocalScale({ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0,
                              ps.z ? worldScale.z / ps.z : 0});
  }

  // An object that already belongs to the world is only put back in its root list; one from
  // outside is added as new. With no world at all it stays detached, and lives on only if the
  // caller holds a shared pointer.
  if (!newParent) {
    if (targetWorld) {
      if (world_ == targetWorld) {
        targetWorld->AppendRoot(self);
      } else {
        targetWorld->AddRoot(self);
      }
    }
    return;
  }
  // The whole subtree gets its world pointer before Activate is called, so code run by activation
  // finds every descendant already in the world.
  if (!world_ && targetWorld) {
    // Joining the world under a parent that lives in it.
    Walk([&](GameObject& o) { o.world_ = targetWorld; });
    if (activeInHierarchy()) targetWorld->Activate(*this);
    return;
  }
  if (world_) {
    const bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) world_->Deactivate(*this);
    if (!wasActive && nowActive) world_->Activate(*this);
  }
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// Each round matches one path part among the direct children: "A/B" first looks for "A", then for
// "B" below it. The first child with a matching name is taken without backtracking, so a second
// "A" is not tried when the first has no "B". An empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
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
  return const_cast<GameObject*>(cur);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

// Under an inactive parent only the flag changes, since the effective state stays inactive; the
// flag takes effect once the ancestors are active.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  Redraw::Mark();
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  if (!world_ || !parentActive) return;
  if (active) {
    world_->Activate(*this);
  } else {
    world_->Deactivate(*this);
  }
}

bool GameObject::keptAcrossLoads() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->keepAcrossLoads_;
}

// The component is attached before Activate runs, so it already has its owner then. The returned
// pointer is not owning.
Component* GameObject::AddComponent(const TypeInfo& type) {
  std::shared_ptr<Component> c = type.create ? type.create() : nullptr;
  if (!c) {
    Log::Error("AddComponent: type " + type.name + " cannot be created");
    return nullptr;
  }
  Component* raw = c.get();
  AttachComponent(std::move(c));
  if (world_ && activeInHierarchy()) world_->Activate(*this);
  return raw;
}

void GameObject::AttachComponent(std::shared_ptr<Component> comp) {
  comp->owner_ = this;
  components_.push_back(std::move(comp));
}

// Compares TypeInfo by address, so only the exact registered type matches, unlike the template
// lookups, which also accept derived classes.
Component* GameObject::GetComponentByType(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (!c->destroyed_ && IsA(*c, type)) return c.get();
  }
  return nullptr;
}

bool GameObject::IsA(const Component& c, const TypeInfo& type) { return &c.type() == &type; }

// Visits parents before children. The child list is copied after fn has run, so fn may add or move
// children without upsetting the loop.
void GameObject::Walk(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  auto kids = children_;
  for (auto& k : kids) k->Walk(fn);
}

void GameObject::SendMessage(std::string_view method, const Value& arg, bool requireReceiver) {
  const Name n(method);
  bool received = false;
  if (activeInHierarchy()) {
    // A handler may add, remove or destroy components, so the loop runs over a copy that keeps
    // them alive and checks each again before calling it.
    auto comps = components_;
    for (auto& c : comps) {
      // CallMethod stands left of the || so that it still runs after an earlier component has
      // answered.
      if (!c->destroyed_ && c->owner_ == this) received = c->CallMethod(n, arg) || received;
    }
  }
  if (!received && requireReceiver) Log::Error("SendMessage " + std::string(method) + " has no receiver on \"" + name_ + "\"");
}

// The receivers are gathered before the first call, so handlers that rearrange the tree do not
// change who is visited. Inactive subtrees are cut off while gathering.
void GameObject::BroadcastMessage(std::string_view method, const Value& arg, bool requireReceiver) {
  const Name n(method);
  std::vector<std::shared_ptr<GameObject>> order;
  std::function<void(const std::shared_ptr<GameObject>&)> collect = [&](const std::shared_ptr<GameObject>& o) {
    if (!o->activeSelf_) return;
    order.push_back(o);
    for (const auto& c : o->children_) collect(c);
  };
  if (activeInHierarchy()) collect(shared_from_this());
  bool received = false;
  for (auto& o : order) {
    // An earlier handler may have deactivated this object or an ancestor since the list was made.
    if (!o->activeInHierarchy()) continue;
    auto comps = o->components_;
    for (auto& c : comps) {
      if (!c->destroyed_ && c->owner_ == o.get()) received = c->CallMethod(n, arg) || received;
    }
  }
  if (!received && requireReceiver)
    Log::Error("BroadcastMessage " + std::string(method) + " has no receiver below \"" + name_ + "\"");
}

GameObject* GameObject::Find(std::string_view name) {
  World* w = World::Current();
  if (!w) return nullptr;
  GameObject* found = nullptr;
  // The callback returns false to end the walk at the first match.
  w->ForEachActiveObject([&](GameObject& o) {
    if (o.name_ == name) {
      found = &o;
      return false;
    }
    return true;
  });
  return found;
}

void GameObject::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj) return;
  if (!obj->world_) {
    Log::Warning("Destroy of \"" + obj->name_ + "\" outside the world: ignored");
    return;
  }
  obj->world_->ScheduleDestroy(obj, delaySeconds);
}

void GameObject::Destroy(Component* comp) {
  if (!comp || !comp->owner_ || !comp->owner_->world_) return;
  comp->owner_->world_->ScheduleDestroy(comp);
}

// The flag goes on the topmost ancestor, because keptAcrossLoads reads it only there. Moving the
// object under another root later makes that root's flag count instead.
void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj;
  while (root->parent_) root = root->parent_;
  root->keepAcrossLoads_ = true;
}

}  // namespace engine
