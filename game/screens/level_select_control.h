#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The level-group choice: every visit opens the map on its first page.
class LevelSelectControl : public engine::Component {
  TS_COMPONENT(LevelSelectControl)
 public:
  void BackToHome();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
