/*
 * Sets up a scene's music: applies the stored master volumes, registers audioList as a playlist
 * under the current scene's name, then plays it or mutes the music according to CanSoundAction.
 */
#include "game/settings/scene_bg_music_control.h"

#include "engine/audio/sound_manager.h"
#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/settings/sound_volume.h"

namespace game {

void SceneBgMusicControl::Register(engine::TypeRegistry& r) {
  r.Type<SceneBgMusicControl>()
      .Field("audioList", &SceneBgMusicControl::audioList)
      .Field("volumeMusic", &SceneBgMusicControl::volumeMusic)
      .Field("crossDuration", &SceneBgMusicControl::crossDuration)
      .Method("InitSoundSetting", &SceneBgMusicControl::InitSoundSetting);
}

void SceneBgMusicControl::InitSoundSetting() {
  SoundVolume::Apply();
  engine::SoundManager& sm = engine::SoundManager::Get();
  sm.SetCrossDuration(crossDuration);
  // With no clips the method ends here: the cross-fade time is already set, but nothing is
  // registered, played or muted, and music that is already running is left alone.
  if (audioList.empty()) return;
  engine::World* world = engine::World::Current();
  const std::string scene = world ? world->currentScene() : std::string();
  sm.RegisterPlaylist({scene, audioList});
  if (GlobalVariable::CanSoundAction()) {
    sm.UnmuteMusic();
    sm.PlayPlaylist(scene);
  } else {
    engine::Log::Debug("SceneBgMusicControl: the music is off");
    sm.MuteMusic();
  }
  sm.SetPlaylistLevel(volumeMusic);
}

}  // namespace game
