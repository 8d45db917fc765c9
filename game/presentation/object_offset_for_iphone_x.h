#pragma once

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// Stands on objects laid out for notched phones; nothing to do on this platform.
class ObjectOffsetForIphoneX : public engine::Component {
  TS_COMPONENT(ObjectOffsetForIphoneX)
 public:
  engine::Ref<engine::SceneObject> refPonit;

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
