#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The splash screen's music, from its own audio source, when the sound switch is on.
class SplashScreenMusicControl : public engine::Component {
  TS_COMPONENT(SplashScreenMusicControl)
 public:
  void InitSoundSetting();
  void Stop();

  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
