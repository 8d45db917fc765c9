#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The settings screen's music: always started, muted while the switch is off,
// so switching it on there is heard at once.
class SettingBgMusicControl : public engine::Component {
  TS_COMPONENT(SettingBgMusicControl)
 public:
  void InitSoundSetting();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override { InitSoundSetting(); }
};

}  // namespace game
