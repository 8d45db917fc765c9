/*
 * Groups the components that start or silence music with the one that quits on the back key. Scene
 * music goes through the SoundManager as a playlist, while the other two music components play an
 * AudioSource on their own object. Those two reload the saved switch into GlobalVariable::canSound
 * before using it. The volumes from SoundVolume are applied per bus, separately from the volume of
 * a source or playlist.
 */
#include "game/settings/music_controls.h"

#include "engine/app/runtime.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_manager.h"
#include "engine/core/log.h"
#include "engine/core/platform_info.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "game/core/game_manager.h"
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
  // Runs before the early return, so the stored bus volumes take effect even in a scene with no
  // music listed.
  SoundVolume::Apply();
  engine::SoundManager& sm = engine::SoundManager::Get();
  sm.SetCrossDuration(crossDuration);
  if (audioList.empty()) return;
  engine::World* world = engine::World::Current();
  // The scene name is the playlist's key, so the list must be registered and played under this
  // same string.
  const std::string scene = world ? world->currentScene() : std::string();
  sm.RegisterPlaylist({scene, audioList});
  if (GlobalVariable::CanSoundAction()) {
    // An earlier scene may have left the music muted, so the mute is lifted before playback
    // starts.
    sm.UnmuteMusic();
    sm.PlayPlaylist(scene);
  } else {
    engine::Log::Debug("SceneBgMusicControl: the music is off");
    sm.MuteMusic();
  }
  // Reached on both branches, so the chosen volume is already in place if the music is unmuted
  // later.
  sm.SetMusicVolume(volumeMusic);
}

void BgSoundControl::Register(engine::TypeRegistry& r) {
  r.Type<BgSoundControl>()
      .Method("InitSoundSetting", &BgSoundControl::InitSoundSetting)
      .Method("Stop", &BgSoundControl::Stop);
}

void BgSoundControl::InitSoundSetting() {
  GlobalVariable::canSound = GameManager::Instance().GetSoundOnOff();
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) {
    engine::Log::Debug("BgSoundControl: \"" + name() + "\" has no audio source");
    return;
  }
  // Only 1 counts as on; for any other value the source is muted and, below, not started.
  source->mute = GlobalVariable::canSound != 1;
  source->volume = 0.4f;
  source->music = true;
  if (GlobalVariable::canSound == 1) source->Play();
}

void BgSoundControl::Stop() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->Stop();
}

void SettingBgMusicControl::Register(engine::TypeRegistry& r) {
  r.Type<SettingBgMusicControl>().Method("InitSoundSetting", &SettingBgMusicControl::InitSoundSetting);
}

void SettingBgMusicControl::InitSoundSetting() {
  // This screen plays its own source; the previous scene's playlist would play under it.
  engine::SoundManager::Get().StopMusic();
  auto* source = GetComponent<engine::AudioSource>();
  // Read before the source check, so the shared switch is refreshed even if this object cannot
  // play.
  GlobalVariable::canSound = GameManager::Instance().GetSoundOnOff();
  if (!source) {
    engine::Log::Debug("SettingBgMusicControl: \"" + name() + "\" has no audio source");
    return;
  }
  SoundVolume::Apply();
  source->spatialBlend = 0;
  source->music = true;
  // Set before Play so that nothing is heard when the switch is off. Play still runs, because the
  // settings button later changes only this flag.
  source->mute = GlobalVariable::canSound != 1;
  source->volume = 0.4f;
  source->Play();
}

void QuitAppControl_Android::Register(engine::TypeRegistry& r) { r.Type<QuitAppControl_Android>(); }

void QuitAppControl_Android::Update() {
  // The platform is tested first, so the back key is not even queried on other systems.
  if (!engine::PlatformInfo::IsAndroid() || !engine::Input::GetBackKeyDown()) return;
  engine::Log::Debug("QuitAppControl_Android: quit");
  // With no current runtime the key press is logged but nothing is asked to quit.
  if (engine::Runtime* rt = engine::Runtime::Current()) rt->RequestQuit();
}

}  // namespace game
