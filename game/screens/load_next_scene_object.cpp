/*
 * Runs the transition car without any input. OnBegin starts three independent motions: the wheels
 * turn, the body bobs, and a routine flips two clouds on and off. Empty references are skipped, so
 * a layout may leave parts out.
 */
#include "game/screens/load_next_scene_object.h"

#include "engine/core/math.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::SceneObject>& obj, bool on) {
  if (auto* o = obj.get()) o->SetActive(on);
}

}  // namespace

void LoadNextSceneObject::Register(engine::TypeRegistry& r) {
  r.Type<LoadNextSceneObject>()
      .Field("carBody", &LoadNextSceneObject::carBody)
      .Field("cloud1", &LoadNextSceneObject::cloud1)
      .Field("cloud2", &LoadNextSceneObject::cloud2)
      .Field("w1", &LoadNextSceneObject::w1)
      .Field("w2", &LoadNextSceneObject::w2);
}

void LoadNextSceneObject::OnBegin() {
  if (auto* w = w1.get()) w->WheelLeftRotate();
  if (auto* w = w2.get()) w->WheelLeftRotate();
  // The body rises 0.02 units in one second and sinks back in the next, measured from where it
  // stands now.
  if (auto* body = carBody.get())
    engine::Tween::MoveTo(body, body->transform().position() + engine::Vec3{0, 0.02f, 0}, 1)
        .SetLoop(engine::LoopType::PingPong, -1);
  Show(cloud1, false);
  Show(cloud2, false);
  StartRoutine(CloudAction());
}

engine::Routine LoadNextSceneObject::CloudAction() {
  // One round lasts 1.2 seconds: cloud1, then cloud2, then neither. 10000 rounds make 12000
  // seconds, or 3 hours 20 minutes.
  for (int i = 0; i < 10000; ++i) {
    co_await engine::WaitSeconds{0.4f};
    Show(cloud1, true);
    Show(cloud2, false);
    co_await engine::WaitSeconds{0.4f};
    Show(cloud1, false);
    Show(cloud2, true);
    co_await engine::WaitSeconds{0.4f};
    Show(cloud1, false);
    Show(cloud2, false);
  }
}

}  // namespace game
