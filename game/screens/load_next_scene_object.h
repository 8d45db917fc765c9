#pragma once

#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"
#include "game/screens/wheel_control.h"

namespace game {

// The little car that drives on the spot while a scene changes.
class LoadNextSceneObject : public engine::Component {
  TS_COMPONENT(LoadNextSceneObject)
 public:
  engine::Ref<engine::SceneObject> carBody;
  engine::Ref<engine::SceneObject> cloud1;
  engine::Ref<engine::SceneObject> cloud2;
  engine::Ref<WheelControl> w1;
  engine::Ref<WheelControl> w2;

  engine::Routine CloudAction();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
