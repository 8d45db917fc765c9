#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"
#include "game/core/global_variable.h"

namespace game {

// One level-group button: opens the level map of its group.
class Btn_LevelSelect : public engine::Component {
  TS_COMPONENT(Btn_LevelSelect)
 public:
  GlobalVariable::GameLevel gameLevel = GlobalVariable::GameLevel::Lv1;

  void OnClick();

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
