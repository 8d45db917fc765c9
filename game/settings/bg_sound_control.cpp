/*
 * Sets up the audio source on its own object from the stored sound switch, at begin or whenever
 * InitSoundSetting is called, and plays it if the switch is on.
 */
#include "game/settings/bg_sound_control.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"

namespace game {

void BgSoundControl::Register(engine::TypeRegistry& r) {
  r.Type<BgSoundControl>()
      .Method("InitSoundSetting", &BgSoundControl::InitSoundSetting)
      .Method("Stop", &BgSoundControl::Stop);
}

void BgSoundControl::InitSoundSetting() {
  GlobalVariable::canSound = GameManager::Instance().GetSoundOnOff();
  auto* source = Get<engine::AudioSource>();
  if (!source) {
    engine::Log::Debug("BgSoundControl: \"" + name() + "\" has no audio source");
    return;
  }
  // Mute, volume and the music mark are set before Play so that the sound starts with them. With
  // the switch off they are still set, but nothing is started.
  source->mute = GlobalVariable::canSound != 1;
  source->volume = 0.4f;
  source->music = true;
  if (GlobalVariable::canSound == 1) source->Play();
}

void BgSoundControl::Stop() {
  if (auto* source = Get<engine::AudioSource>()) source->Stop();
}

}  // namespace game
