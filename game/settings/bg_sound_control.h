#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// Plays the audio source of its own object when the music switch is on.
class BgSoundControl : public engine::Component {
  TS_COMPONENT(BgSoundControl)
 public:
  void InitSoundSetting();
  void Stop();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override { InitSoundSetting(); }
};

}  // namespace game
