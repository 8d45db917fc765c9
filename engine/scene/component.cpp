/*
 * Holds a component's enabled flag and passes its delayed calls and routines on to the world its
 * owner is in. With no owner or no world those requests do nothing, so they can be made at any
 * time but are not remembered for later.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

// Carries over only the enabled flag: the copy gets no owner from the original, and a fresh
// shared_from_this base of its own.
Component::Component(const Component& other)
    : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}

// Needs an owner, as does name().
Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Redraw::Mark();
  // The flag is already set here, so code the world runs sees the new state. Under an inactive
  // object only the flag changes.
  if (owner_ && owner_->world() && owner_->activeInTree()) {
    if (on) {
      owner_->world()->EnableComponent(*this);
    } else {
      owner_->world()->DisableComponent(*this);
    }
  }
}

bool Component::activeAndEnabled() const {
  return enabled_ && !removed_ && owner_ && owner_->inWorld() && owner_->activeInTree();
}

void Component::CallLater(std::string_view method, float delaySeconds) {
  // The -1 stands where CallRepeating passes its interval: this call does not repeat.
  if (World* w = owner_ ? owner_->world() : nullptr) w->CallLater(*this, Name(method), delaySeconds, -1);
}

void Component::CallRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  if (World* w = owner_ ? owner_->world() : nullptr)
    w->CallLater(*this, Name(method), delaySeconds, repeatSeconds);
}

void Component::CancelCalls(std::string_view method) {
  if (World* w = owner_ ? owner_->world() : nullptr) w->CancelCalls(*this, Name(method));
}

void Component::CancelCalls() {
  if (World* w = owner_ ? owner_->world() : nullptr) w->CancelCalls(*this, std::nullopt);
}

bool Component::HasPendingCall(std::string_view method) const {
  World* w = owner_ ? owner_->world() : nullptr;
  return w && w->HasPendingCall(*this, Name(method));
}

RoutineId Component::StartRoutine(Routine routine) {
  World* w = owner_ ? owner_->world() : nullptr;
  if (!w) {
    Log::Warning("StartRoutine on " + type().name + " outside the world: ignored");
    // An id of 0 means that nothing was started.
    return 0;
  }
  return w->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (World* w = owner_ ? owner_->world() : nullptr) w->StopRoutine(id);
}

void Component::StopAllRoutines() {
  if (World* w = owner_ ? owner_->world() : nullptr) w->StopRoutines(*this);
}

bool Component::CallMethod(Name method, const Value& arg) {
  const MethodInfo* m = type().FindMethod(method);
  // False means the type has no method of that name; it says nothing about how a call went.
  if (!m) return false;
  m->call(*this, arg);
  return true;
}

}  // namespace engine
