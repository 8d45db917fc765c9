#pragma once

#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The scene's music as a playlist of the sound manager, cross-faded from the
// previous scene's; silent when the music switch is off.
class SceneBgMusicControl : public engine::Component {
  TS_COMPONENT(SceneBgMusicControl)
 public:
  std::vector<engine::AudioClipRef> audioList;
  float volumeMusic = 1;
  float crossDuration = 0.5f;

  void InitSoundSetting();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override { InitSoundSetting(); }
};

}  // namespace game
