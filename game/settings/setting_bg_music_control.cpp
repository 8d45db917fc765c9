/*
 * Starts the audio source on this component's own object at a fixed volume, after stopping the
 * sound manager's music and refreshing the global sound switch from GameManager.
 */
#include "game/settings/setting_bg_music_control.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_manager.h"
#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/settings/sound_volume.h"

namespace game {

void SettingBgMusicControl::Register(engine::TypeRegistry& r) {
  r.Type<SettingBgMusicControl>().Method("InitSoundSetting", &SettingBgMusicControl::InitSoundSetting);
}

void SettingBgMusicControl::InitSoundSetting() {
  // This screen plays its own source; the previous scene's playlist would play under it.
  engine::SoundManager::Get().StopMusic();
  auto* source = Get<engine::AudioSource>();
  // Read before the source check, so the switch is refreshed even when the object has no audio
  // source.
  GlobalVariable::canSound = GameManager::Instance().GetSoundOnOff();
  if (!source) {
    engine::Log::Debug("SettingBgMusicControl: \"" + name() + "\" has no audio source");
    return;
  }
  SoundVolume::Apply();
  source->music = true;
  // Just the value 1 counts as on; any other value starts the source muted.
  source->mute = GlobalVariable::canSound != 1;
  source->volume = 0.4f;
  source->Play();
}

}  // namespace game
