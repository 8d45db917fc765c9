#pragma once

#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/scene/game_object.h"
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
  void Awake() override { InitSoundSetting(); }
};

// Plays the audio source of its own object when the music switch is on.
class BgSoundControl : public engine::Component {
  TS_COMPONENT(BgSoundControl)
 public:
  void InitSoundSetting();
  void Stop();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override { InitSoundSetting(); }
};

// The settings screen's music: always started, muted while the switch is off,
// so switching it on there is heard at once.
class SettingBgMusicControl : public engine::Component {
  TS_COMPONENT(SettingBgMusicControl)
 public:
  void InitSoundSetting();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override { InitSoundSetting(); }
};

// The Android back key ends the app.
class QuitAppControl_Android : public engine::Component {
  TS_COMPONENT(QuitAppControl_Android)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void Update() override;
};

}  // namespace game
