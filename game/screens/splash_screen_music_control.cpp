/*
 * Starts or stops the audio source on the component's own object; an object without one is left
 * silent.
 */
#include "game/screens/splash_screen_music_control.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"

namespace game {
namespace {

using GV = GlobalVariable;

}  // namespace

void SplashScreenMusicControl::Register(engine::TypeRegistry& r) {
  r.Type<SplashScreenMusicControl>()
      .Method("InitSoundSetting", &SplashScreenMusicControl::InitSoundSetting)
      .Method("Stop", &SplashScreenMusicControl::Stop);
}

void SplashScreenMusicControl::InitSoundSetting() {
  // Refreshes the global switch from the game manager first, so the test below does not depend on
  // an older value. Any value but 1 means no music.
  GV::canSound = GameManager::Instance().GetSoundOnOff();
  if (GV::canSound != 1) return;
  if (auto* s = Get<engine::AudioSource>()) s->Play();
}

void SplashScreenMusicControl::Stop() {
  if (auto* s = Get<engine::AudioSource>()) s->Stop();
}

}  // namespace game
