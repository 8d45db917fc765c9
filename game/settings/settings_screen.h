#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The settings screen's back button; rating and more apps do nothing on this platform.
class SettingScene : public engine::Component {
  TS_COMPONENT(SettingScene)
 public:
  void OnBackMap();
  void RateUs() {}
  void ShowMoreApps() {}

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
