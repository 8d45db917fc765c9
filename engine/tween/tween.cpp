/*
 * Advances tweens that move, scale or turn an object, fade an alpha or hand a changing float to a
 * callback. A factory fills in a State and appends it to one shared deque, and the returned handle
 * carries just an id, looked up again by each setter. Update then steps the deque in order: Step
 * turns the time since creation into a leg number and a position within that leg, eases it, and
 * passes the result to Write. Stopping or finishing a tween marks it dead; Update erases dead ones
 * after its pass, so callbacks may add, stop or clear tweens while it runs.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/rest.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Step times are sums of fixed frame steps; this absorbs their rounding.
constexpr double kEpsilon = 1e-7;

// Signed turn in (-180, 180] that leads from one angle to the other. From 350 to 10, fmod gives
// -340, and adding 360 makes it 20. An exact half turn comes out as +180 in both directions.
float ShortestDelta(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace

// ---- handle ---------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
  // Find gives null for an unknown, ended or stopped tween, which is what makes this and the other
  // setters do nothing on a spent handle.
  if (auto* s = TweenManager::Get().Find(id_)) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Step works out its position from the creation time on every call, so the delay counts from
  // creation and not from this call.
  if (auto* s = TweenManager::Get().Find(id_)) s->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetLoop(LoopType type, int count) {
  if (auto* s = TweenManager::Get().Find(id_)) {
    s->loop = type;
    // Without a loop the count is ignored and one leg runs. Any negative count becomes -1, the
    // endless mark tested as legs < 0 elsewhere, and a count of 0 is raised to 1.
    s->legs = type == LoopType::None ? 1 : (count < 0 ? -1 : std::max(1, count));
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelayEachLoop(bool on) {
  if (auto* s = TweenManager::Get().Find(id_)) s->delayEachLoop = on;
  return *this;
}

TweenHandle& TweenHandle::SetSpace(Space space) {
  auto* s = TweenManager::Get().Find(id_);
  if (!s || s->property == TweenManager::Property::Scale || s->space == space) return *this;
  // A from-tween has already read its end value and moved the object by now, both in the old
  // space. Once it has been stepped, the jump is not redone.
  if (s->mode == TweenManager::Mode::From && s->initialised && !s->stepped) {
    // Undo the jump made in the other space and make it again in this one.
    TweenManager::Write(*s, s->end);
    // The order matters: the object goes back to its resting place in the old space first, so that
    // JumpToFrom reads that place, and not the jumped one, in the new space.
    s->space = space;
    TweenManager::Get().JumpToFrom(*s);
  } else {
    s->space = space;
  }
  return *this;
}

TweenHandle& TweenHandle::SetShortestWay(bool on) {
  // Takes effect when Step fixes the end value at the start of a To rotation; setting it after
  // that changes nothing.
  if (auto* s = TweenManager::Get().Find(id_)) s->shortest = on;
  return *this;
}

TweenHandle& TweenHandle::SetName(std::string_view name) {
  if (auto* s = TweenManager::Get().Find(id_)) s->name = Name(name);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto* s = TweenManager::Get().Find(id_)) s->onComplete = std::move(fn);
  return *this;
}

bool TweenHandle::isActive() const {
  auto* s = TweenManager::Get().Find(id_);
  return s && !s->dead && TweenManager::Alive(*s);
}

void TweenHandle::Stop() const {
  // Marks without erasing, since this may be called from a callback while Update is stepping this
  // very state.
  if (auto* s = TweenManager::Get().Find(id_)) s->dead = true;
}

// ---- factories ------------------------------------------------------------

namespace {

bool CheckTarget(const SceneObject* obj, const char* what) {
  if (obj) return true;
  Log::Warning(std::string("tween ") + what + " without an object: ignored");
  return false;
}

}  // namespace

// Common path of the position, scale and rotation factories. A null object logs a warning and
// yields a handle with id 0, which Find never resolves. A negative duration becomes 0.
TweenHandle TweenManager::AddTransform(SceneObject* obj, Property property, Mode mode, const Vec3& value,
                                       float duration, const char* label) {
  if (!CheckTarget(obj, label)) return {};
  State s;
  s.target = Ref<SceneObject>(obj);
  s.property = property;
  s.mode = mode;
  s.given = value;
  s.duration = std::max(0.0f, duration);
  // Read and Write use the local scale whatever the space says, and SetSpace leaves scale tweens
  // alone, so the field stays true to that.
  if (property == Property::Scale) s.space = Space::Local;
  TweenHandle h = Get().Add(std::move(s));
  // A from-tween shows its start value at once, whenever it is made.
  if (mode == Mode::From) Get().JumpToFrom(*Get().Find(h.id()));
  return h;
}

TweenHandle Tween::MoveTo(SceneObject* obj, const Vec3& target, float duration) {
  return TweenManager::AddTransform(obj, TweenManager::Property::Position, TweenManager::Mode::To, target,
                                    duration, "MoveTo");
}
TweenHandle Tween::MoveBy(SceneObject* obj, const Vec3& delta, float duration) {
  return TweenManager::AddTransform(obj, TweenManager::Property::Position, TweenManager::Mode::By, delta,
                                    duration, "MoveBy");
}
TweenHandle Tween::MoveFrom(SceneObject* obj, const Vec3& from, float duration) {
  return TweenManager::AddTransform(obj, TweenManager::Property::Position, TweenManager::Mode::From, from,
                                    duration, "MoveFrom");
}
TweenHandle Tween::ScaleTo(SceneObject* obj, const Vec3& target, float duration) {
  return TweenManager::AddTransform(obj, TweenManager::Property::Scale, TweenManager::Mode::To, target,
                                    duration, "ScaleTo");
}
TweenHandle Tween::ScaleFrom(SceneObject* obj, const Vec3& from, float duration) {
  return TweenManager::AddTransform(obj, TweenManager::Property::Scale, TweenManager::Mode::From, from,
                                    duration, "ScaleFrom");
}
TweenHandle Tween::RotateTo(SceneObject* obj, const Vec3& target, float duration) {
  return TweenManager::AddTransform(obj, TweenManager::Property::Rotation, TweenManager::Mode::To, target,
                                    duration, "RotateTo");
}
TweenHandle Tween::RotateBy(SceneObject* obj, const Vec3& delta, float duration) {
  return TweenManager::AddTransform(obj, TweenManager::Property::Rotation, TweenManager::Mode::By, delta,
                                    duration, "RotateBy");
}
TweenHandle Tween::RotateFrom(SceneObject* obj, const Vec3& from, float duration) {
  return TweenManager::AddTransform(obj, TweenManager::Property::Rotation, TweenManager::Mode::From, from,
                                    duration, "RotateFrom");
}

TweenHandle Tween::Value(SceneObject* obj, float from, float to, float duration,
                         std::function<void(float)> fn) {
  if (!CheckTarget(obj, "Value")) return {};
  TweenManager::State s;
  s.target = Ref<SceneObject>(obj);
  s.property = TweenManager::Property::Value;
  s.start = {from, 0, 0};
  s.end = {to, 0, 0};
  // Both ends are known here, so Step must not read a start value or overwrite end from the unset
  // given value.
  s.started = true;
  s.duration = std::max(0.0f, duration);
  s.onValue = std::move(fn);
  return TweenManager::Get().Add(std::move(s));
}

TweenHandle Tween::Value(Component* owner, float from, float to, float duration,
                         std::function<void(float)> fn) {
  // Covers a null owner as well as one without an object, so owner can be dereferenced below.
  if (!CheckTarget(owner ? owner->sceneObject() : nullptr, "Value")) return {};
  TweenHandle h = Value(owner->sceneObject(), from, to, duration, std::move(fn));
  if (auto* s = TweenManager::Get().Find(h.id())) {
    // A weak reference, so the tween does not keep its component alive; Alive ends the tween once
    // the component has gone.
    s->owner = owner->weak_from_this();
    s->hasOwner = true;
  }
  return h;
}

TweenHandle Tween::ValueCall(SceneObject* obj, float from, float to, float duration,
                             std::string_view method) {
  // No callback is given, so Write reaches the components through the method name set below. With
  // a null object the handle is inert and Find returns null.
  TweenHandle h = Value(obj, from, to, duration, nullptr);
  if (auto* s = TweenManager::Get().Find(h.id())) s->method = Name(method);
  return h;
}

TweenHandle Tween::Alpha(SceneObject* obj, std::function<std::optional<float>()> get,
                         std::function<bool(float)> set, float target, float duration) {
  if (!CheckTarget(obj, "Alpha") || !get || !set) return {};
  TweenManager::State s;
  s.target = Ref<SceneObject>(obj);
  s.property = TweenManager::Property::Alpha;
  // The target goes in given, not end: the start is read through get when the first leg begins,
  // and end is filled in then.
  s.given = {target, 0, 0};
  s.duration = std::max(0.0f, duration);
  s.getAlpha = std::move(get);
  s.setAlpha = std::move(set);
  return TweenManager::Get().Add(std::move(s));
}

void Tween::Stop(SceneObject* obj) {
  for (auto& s : TweenManager::Get().tweens_) {
    // Dead states are skipped from here on, even later in a pass that is already running, and
    // their onComplete is not called.
    if (s.target == obj) s.dead = true;
  }
}

void Tween::Stop(SceneObject* obj, std::string_view name) {
  const Name n(name);
  for (auto& s : TweenManager::Get().tweens_) {
    if (s.name == n && s.target == obj) s.dead = true;
  }
}

void Tween::StopByName(std::string_view name) {
  const Name n(name);
  for (auto& s : TweenManager::Get().tweens_) {
    if (s.name == n) s.dead = true;
  }
}

bool Tween::IsTweening(SceneObject* obj) {
  if (!obj) return false;
  const auto& all = TweenManager::Get().tweens_;
  return std::any_of(all.begin(), all.end(), [&](const auto& s) { return !s.dead && s.target == obj; });
}

bool Tween::IsTweening(SceneObject* obj, std::string_view name) {
  if (!obj) return false;
  const Name n(name);
  const auto& all = TweenManager::Get().tweens_;
  return std::any_of(all.begin(), all.end(),
                     [&](const auto& s) { return !s.dead && s.name == n && s.target == obj; });
}

// ---- manager --------------------------------------------------------------

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

TweenHandle TweenManager::Add(State state) {
  state.id = nextId_++;
  state.createdAt = Time::timeAsDouble();
  // Rest time gathered before creation is remembered so that Step can subtract just what has been
  // added since.
  state.restedAtCreation = Rest::rested(state.createdAt);
  tweens_.push_back(std::move(state));
  return TweenHandle(tweens_.back().id);
}

TweenManager::State* TweenManager::Find(TweenId id) {
  if (id == 0 || tweens_.empty()) return nullptr;
  // Setters run right after creation, so the newest tween is the usual hit.
  if (tweens_.back().id == id) return tweens_.back().dead ? nullptr : &tweens_.back();
  // Binary search works because ids rise with each Add, new states go to the back and the erase in
  // Update keeps their order.
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const State& s, TweenId v) { return s.id < v; });
  if (it == tweens_.end() || it->id != id || it->dead) return nullptr;
  return &*it;
}

size_t TweenManager::Count() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const State& s) { return !s.dead; }));
}

void TweenManager::Clear() {
  // Update holds a reference to the state it is stepping, so during a pass the states are marked
  // dead and left for it to erase.
  if (updating_) {
    for (auto& s : tweens_) s.dead = true;
  } else {
    tweens_.clear();
  }
}

// True just for endless loops, so a tween with a set number of legs runs on to its end while the
// screen rests.
bool TweenManager::Resting(const State& s, double now) {
  // It takes its first step even so, to show where it starts.
  return s.legs < 0 && s.stepped && Rest::resting(now);
}

void TweenManager::Update(double now) {
  // A running tween (or one waiting out its delay) keeps frames coming; a
  // resting loop does not.
  if (std::any_of(tweens_.begin(), tweens_.end(),
                  [&](const State& s) { return !s.dead && !Resting(s, now); }))
    Redraw::Mark();
  updating_ = true;
  // Tweens added by callbacks during the pass take their first step in it.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    State& s = tweens_[i];
    if (s.dead) continue;
    if (Resting(s, now)) {
      // Resting holds it where it is, unless its object went.
      if (!Alive(s)) s.dead = true;
      continue;
    }
    Step(s, now);
  }
  updating_ = false;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const State& s) { return s.dead; }),
                tweens_.end());
}

bool TweenManager::Alive(const State& s) {
  SceneObject* obj = s.target.get();
  if (!obj || !obj->inWorld()) return false;
  // An expired weak pointer looks the same as one never set, so the flag tells a tween that lost
  // its owner from one that had none.
  if (s.hasOwner) {
    auto owner = s.owner.lock();
    if (!owner || !owner->sceneObject() || !owner->sceneObject()->inWorld()) return false;
  }
  return true;
}

std::optional<Vec3> TweenManager::Read(const State& s) {
  SceneObject* obj = s.target.get();
  if (!obj) return std::nullopt;
  const Transform& t = obj->transform();
  switch (s.property) {
    case Property::Position:
      return s.space == Space::World ? t.position() : t.localPosition();
    case Property::Scale:
      return t.localScale();
    case Property::Rotation:
      return s.space == Space::World ? t.rotation() : t.localRotation();
    case Property::Value:
      return s.start;
    case Property::Alpha:
      // No value means that what the accessor reaches is gone; the callers then mark the tween
      // dead.
      if (auto a = s.getAlpha()) return Vec3{*a, 0, 0};
      return std::nullopt;
  }
  return std::nullopt;
}

bool TweenManager::Write(State& s, const Vec3& v) {
  SceneObject* obj = s.target.get();
  if (!obj) return false;
  Transform& t = obj->transform();
  switch (s.property) {
    case Property::Position:
      s.space == Space::World ? t.SetPosition(v) : t.SetLocalPosition(v);
      return true;
    case Property::Scale:
      t.SetLocalScale(v);
      return true;
    case Property::Rotation:
      s.space == Space::World ? t.SetRotation(v) : t.SetLocalRotation(v);
      return true;
    case Property::Value:
      if (s.onValue) s.onValue(v.x);
      // Calls by name are skipped while the object is inactive, yet the write still counts as
      // done, so the tween goes on and its clock keeps running.
      if (!s.method.empty() && obj->activeInTree()) {
        const engine::Value arg = v.x;
        auto comps = obj->components();
        for (auto& c : comps) {
          // An earlier call in this loop may have taken a component off the object, so its current
          // object is checked just before the call.
          if (c->sceneObject() == obj) c->CallMethod(s.method, arg);
        }
      }
      return true;
    case Property::Alpha:
      return s.setAlpha(v.x);
  }
  return false;
}

void TweenManager::Complete(State& s) {
  // Dead before the callback runs, so code in it that asks IsTweening, or starts a follow-up tween
  // on the same object, no longer meets this one.
  s.dead = true;
  if (s.onComplete) {
    auto fn = std::move(s.onComplete);
    fn();
  }
}

// For a from-tween, takes the current value as the end and writes the given one as the start.
// Other modes are just flagged as initialised and take their start in Step.
void TweenManager::JumpToFrom(State& s) {
  s.initialised = true;
  if (s.mode != Mode::From) return;
  auto current = Read(s);
  if (!current) {
    s.dead = true;
    return;
  }
  s.start = s.given;
  s.end = *current;
  s.started = true;
  if (!Write(s, s.start)) s.dead = true;
}

void TweenManager::Step(State& s, double now) {
  if (!Alive(s)) {
    s.dead = true;
    return;
  }
  s.stepped = true;
  if (!s.initialised) {
    JumpToFrom(s);
    if (s.dead) return;
  }

  // A loop's clock stands still while it rests, so it goes on where it stopped.
  double elapsed = now - s.createdAt;
  // With 2 seconds rested at creation and 5 by now, a loop made at time 10 has run 7 seconds at
  // time 20, not 10.
  if (s.legs < 0) elapsed -= Rest::rested(now) - s.restedAtCreation;
  const double duration = s.duration;
  const double delay = s.delay;
  double t = s.delayEachLoop ? elapsed : elapsed - delay;
  // Still in the delay before the first leg. Returning ahead of the read below lets a To or By
  // tween start from wherever the object is when the delay ends.
  if (t < -kEpsilon) return;
  t = std::max(0.0, t);
  // The lower bound keeps a zero duration from dividing by zero below.
  const double cycle = std::max(s.delayEachLoop ? delay + duration : duration, 1e-6);
  // The epsilon lets a time a hair short of a boundary count as the next leg. With a delay of 0.5
  // before each leg of 1 second, t = 2.2 gives cycle 1.5, leg 1 and, once the delay is taken off,
  // within 0.2.
  const auto leg = static_cast<int64_t>(std::floor(t / cycle + kEpsilon));
  double within = t - static_cast<double>(leg) * cycle;
  if (s.delayEachLoop) within -= delay;
  if (within < 0 && within > -kEpsilon) within = 0;

  // Legs count from 0, so a ping-pong runs forward on even legs and back on odd ones.
  auto forward = [&](int64_t k) { return !(s.loop == LoopType::PingPong && (k % 2) == 1); };
  auto legEnd = [&](int64_t k) { return forward(k) ? s.end : s.start; };

  if (!s.started) {
    auto current = Read(s);
    if (!current) {
      s.dead = true;
      return;
    }
    s.started = true;
    s.start = *current;
    if (s.mode == Mode::By) {
      // Fixed once, at the first read: a looping By tween repeats the same stretch and does not
      // add the delta again on each leg.
      s.end = s.start + s.given;
    } else {
      s.end = s.given;
      if (s.property == Property::Rotation && s.shortest) {
        // The end may leave the usual range so that plain interpolation takes the short way: from
        // 350 to a given 10 it becomes 370.
        s.end = {s.start.x + ShortestDelta(s.start.x, s.given.x),
                 s.start.y + ShortestDelta(s.start.y, s.given.y),
                 s.start.z + ShortestDelta(s.start.z, s.given.z)};
      }
    }
  }

  // A long frame may jump past several legs, so the end value is written directly, without easing.
  // For a ping-pong of two legs that is the start value.
  if (s.legs > 0 && leg >= s.legs) {
    if (!Write(s, legEnd(s.legs - 1))) {
      s.dead = true;
      return;
    }
    // Write may run user code that stops this tween or removes its object; onComplete is then left
    // out.
    if (!s.dead && Alive(s)) Complete(s);
    s.dead = true;
    return;
  }
  if (within < 0) {
    // Waiting before a leg: the previous leg still has to land on its end.
    if (leg > 0 && s.closedLegs < leg) {
      // Remembers that the landing was written, so later steps of the same wait leave the object
      // alone. The cap keeps the leg number within an int.
      s.closedLegs = static_cast<int>(std::min<int64_t>(leg, 1 << 30));
      if (!Write(s, legEnd(leg - 1))) s.dead = true;
    }
    return;
  }
  s.closedLegs = static_cast<int>(std::min<int64_t>(leg, 1 << 30));
  const double p = duration > 0 ? std::min(1.0, within / duration) : 1.0;
  // A backward leg feeds the curve in reverse, so it retraces the forward motion: a quarter of the
  // way back, the curve is evaluated at 0.75.
  const float u = static_cast<float>(forward(leg) ? p : 1.0 - p);
  const float k = EvaluateEase(s.ease, u);
  // Curves that overshoot give k outside 0 to 1. A failed write means the target is gone, which
  // ends the tween without onComplete.
  if (!Write(s, Vec3::Lerp(s.start, s.end, k))) s.dead = true;
}

}  // namespace engine
