#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// Channel-dependent layout change of the settings screen.
class A_SettingScene : public engine::Component {
  TS_COMPONENT(A_SettingScene)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
