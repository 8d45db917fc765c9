/*
 * Spins its own scene object with a looping tween until WheelStopRotate ends it.
 */
#include "game/screens/wheel_control.h"

#include "engine/scene/type_builder.h"
#include "engine/tween/tween.h"

namespace game {

void WheelControl::Register(engine::TypeRegistry& r) {
  r.Type<WheelControl>()
      .Field("rotateRate", &WheelControl::rotateRate)
      .Field("tagId", &WheelControl::tagId)
      .Method("WheelLeftRotate", &WheelControl::WheelLeftRotate)
      .Method("WheelRightRotate", &WheelControl::WheelRightRotate)
      .Method("WheelStopRotate", &WheelControl::WheelStopRotate);
}

// rotateRate is the time of one full turn, so a larger value is slower: 2 gives half a turn per
// second. A linear turn of 360 degrees ends where it began, so the restart shows no jump.
void WheelControl::WheelLeftRotate() {
  engine::Tween::RotateBy(sceneObject(), {0, 0, 360}, rotateRate)
      .SetEase(engine::Ease::Linear)
      .SetSpace(engine::Space::Local)
      .SetLoop(engine::LoopType::Restart, -1)
      .SetName("WheelLeftRotate" + std::to_string(tagId));
}

void WheelControl::WheelRightRotate() {
  engine::Tween::RotateBy(sceneObject(), {0, 0, -360}, rotateRate)
      .SetEase(engine::Ease::Linear)
      .SetSpace(engine::Space::Local)
      .SetLoop(engine::LoopType::Restart, -1)
      .SetName("WheelRightRotate" + std::to_string(tagId));
}

// Stops by object and not by tween name, so it works for either direction.
void WheelControl::WheelStopRotate() { engine::Tween::Stop(sceneObject()); }

}  // namespace game
