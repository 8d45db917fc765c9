/*
 * Passes a component's switching, delayed calls and routines on to the world of its owning object,
 * which does the actual work. Nothing is stored here but the enabled flag. Without an owner or a
 * world the delayed calls do nothing and IsInvoking gives false, while transform and name need an
 * owner to be set.
 */
#include "engine/scene/component.h"

#include "engine/core/redraw.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

// Only enabled_ carries over. The owner and the lifecycle flags such as awoken_ and started_ take
// their defaults, so a copy of a running component starts its life afresh.
Component::Component(const Component& other)
    : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Redraw::Mark();
  // The flag is already stored by now, so isActiveAndEnabled gives the new state during the
  // world's call. On an inactive object only the flag changes.
  if (owner_ && owner_->world() && owner_->activeInHierarchy()) {
    if (on) {
      owner_->world()->EnableComponent(*this);
    } else {
      owner_->world()->DisableComponent(*this);
    }
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->inWorld() && owner_->activeInHierarchy();
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  // The -1 stands where InvokeRepeating passes its interval: this call does not repeat.
  if (World* w = owner_ ? owner_->world() : nullptr) w->Invoke(*this, Name(method), delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  if (World* w = owner_ ? owner_->world() : nullptr) w->Invoke(*this, Name(method), delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view method) {
  if (World* w = owner_ ? owner_->world() : nullptr) w->CancelInvoke(*this, Name(method));
}

void Component::CancelInvoke() {
  if (World* w = owner_ ? owner_->world() : nullptr) w->CancelInvoke(*this, std::nullopt);
}

bool Component::IsInvoking(std::string_view method) const {
  World* w = owner_ ? owner_->world() : nullptr;
  return w && w->IsInvoking(*this, Name(method));
}

RoutineId Component::StartRoutine(Routine routine) {
  World* w = owner_ ? owner_->world() : nullptr;
  if (!w) {
    Log::Warning("StartRoutine on " + type().name + " outside the world: ignored");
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
  if (!m) return false;
  m->call(*this, arg);
  return true;
}

}  // namespace engine
