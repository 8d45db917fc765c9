#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// One wheel of the transition car.
class WheelControl : public engine::Component {
  TS_COMPONENT(WheelControl)
 public:
  float rotateRate = 1;
  int tagId = 1;

  void WheelLeftRotate();
  void WheelRightRotate();
  void WheelStopRotate();

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
