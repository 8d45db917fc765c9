#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/ease.h"

namespace engine {

class World;

enum class LoopType {
  None,
  Restart,   // start -> end, jump back to start, again
  PingPong,  // start -> end, end -> start, each leg the full duration
};

enum class Space { World, Local };

using TweenId = uint64_t;

// A running tween, as returned by the Tween factories; the setters are meant to
// be chained right after creation. Once the tween has ended the handle is inert.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(TweenId id) : id_(id) {}

  TweenHandle& SetEase(Ease ease);
  // Wait before the first leg (and before every leg with SetDelayEachLoop).
  TweenHandle& SetDelay(float seconds);
  // count: number of legs in all, -1 without end.
  TweenHandle& SetLoop(LoopType type, int count = -1);
  TweenHandle& SetDelayEachLoop(bool on = true);
  TweenHandle& SetSpace(Space space);
  // Rotations to a target turn at most 180 degrees per axis.
  TweenHandle& SetShortestWay(bool on = true);
  TweenHandle& SetName(std::string_view name);
  // Called once when a tween with an end reaches it; never for stopped tweens
  // or tweens whose object went away.
  TweenHandle& OnComplete(std::function<void()> fn);

  bool isActive() const;
  void Stop() const;
  TweenId id() const { return id_; }

 private:
  TweenId id_ = 0;
};

// Factories. Position and rotation tweens work in world space unless told
// SetSpace(Space::Local); scale is always local. "To" tweens take their start
// value when their delay ends; "From" tweens put the object at the given value
// at once, wait out the delay and go back to where it was.
class Tween {
 public:
  static TweenHandle MoveTo(SceneObject* obj, const Vec3& target, float duration);
  static TweenHandle MoveBy(SceneObject* obj, const Vec3& delta, float duration);
  static TweenHandle MoveFrom(SceneObject* obj, const Vec3& from, float duration);

  static TweenHandle ScaleTo(SceneObject* obj, const Vec3& target, float duration);
  static TweenHandle ScaleFrom(SceneObject* obj, const Vec3& from, float duration);

  // Euler degrees.
  static TweenHandle RotateTo(SceneObject* obj, const Vec3& target, float duration);
  static TweenHandle RotateBy(SceneObject* obj, const Vec3& delta, float duration);
  static TweenHandle RotateFrom(SceneObject* obj, const Vec3& from, float duration);

  // A float from `from` to `to`, handed to fn on every step. The tween ends
  // silently with obj; the overload with a component ends with the component.
  static TweenHandle Value(SceneObject* obj, float from, float to, float duration,
                           std::function<void(float)> fn);
  static TweenHandle Value(Component* owner, float from, float to, float duration,
                           std::function<void(float)> fn);
  // The same, calling the method by name on every component of obj that has it.
  static TweenHandle ValueCall(SceneObject* obj, float from, float to, float duration,
                               std::string_view method);

  // An alpha read and written through the given accessors; they return false
  // (or nothing) once what they reach is gone, which ends the tween.
  static TweenHandle Alpha(SceneObject* obj, std::function<std::optional<float>()> get,
                           std::function<bool(float)> set, float target, float duration);
  // Alpha of the first T on obj (any component with a public `Color color`);
  // an inert handle when obj has none.
  template <class T>
  static TweenHandle FadeTo(SceneObject* obj, float alpha, float duration);

  static void Stop(SceneObject* obj);
  static void Stop(SceneObject* obj, std::string_view name);
  static void StopByName(std::string_view name);
  static bool IsTweening(SceneObject* obj);
  static bool IsTweening(SceneObject* obj, std::string_view name);
};

// The one tween manager: the engine steps it after routines, on the game clock.
class TweenManager {
 public:
  static TweenManager& Get();

  void Update(double now);
  void Clear();
  size_t Count() const;

 private:
  friend class Tween;
  friend class TweenHandle;

  enum class Property : uint8_t { Position, Scale, Rotation, Value, Alpha };
  enum class Mode : uint8_t { To, By, From };

  struct State {
    TweenId id = 0;
    Ref<SceneObject> target;
    std::weak_ptr<Component> owner;
    bool hasOwner = false;
    Property property = Property::Position;
    Mode mode = Mode::To;
    Space space = Space::World;
    Ease ease = Ease::OutQuad;
    LoopType loop = LoopType::None;
    int legs = 1;
    bool delayEachLoop = false;
    bool shortest = false;
    bool initialised = false;
    bool stepped = false;
    bool started = false;
    bool dead = false;
    int closedLegs = 0;
    float duration = 0;
    float delay = 0;
    double createdAt = 0;
    double restedAtCreation = 0;
    Vec3 given, start, end;
    Name name;
    Name method;
    std::function<void(float)> onValue;
    std::function<std::optional<float>()> getAlpha;
    std::function<bool(float)> setAlpha;
    std::function<void()> onComplete;
  };

  TweenHandle Add(State state);
  static TweenHandle AddTransform(SceneObject* obj, Property property, Mode mode, const Vec3& value,
                                  float duration, const char* label);
  State* Find(TweenId id);
  void Step(State& s, double now);
  void JumpToFrom(State& s);
  static bool Alive(const State& s);
  // An endless loop is decorative: it rests while nobody touches the screen.
  static bool Resting(const State& s, double now);
  static std::optional<Vec3> Read(const State& s);
  // Writes the value; false when the target is gone. May run user code.
  static bool Write(State& s, const Vec3& v);
  void Complete(State& s);

  // A deque keeps states in place while callbacks add tweens during a pass.
  std::deque<State> tweens_;
  TweenId nextId_ = 1;
  bool updating_ = false;
};

template <class T>
TweenHandle Tween::FadeTo(SceneObject* obj, float alpha, float duration) {
  T* comp = obj ? obj->Get<T>() : nullptr;
  if (!comp) return {};
  Ref<T> ref(comp);
  return Alpha(
      obj,
      [ref]() -> std::optional<float> {
        if (T* c = ref.get()) return c->color.a;
        return std::nullopt;
      },
      [ref](float a) {
        T* c = ref.get();
        if (!c) return false;
        if (c->color.a != a) {
          c->color.a = a;
          if (SceneObject* o = c->sceneObject()) o->DrawChanged();
        }
        return true;
      },
      alpha, duration);
}

}  // namespace engine
