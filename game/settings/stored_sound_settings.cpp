/*
 * Copies the stored music and voice switches into GlobalVariable, applies the stored volumes and
 * logs both switches, so code that reads GlobalVariable afterwards sees the stored choices.
 */
#include "game/settings/stored_sound_settings.h"

#include <string>

#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/settings/sound_volume.h"

namespace game {

void LoadStoredSoundSettings() {
  GlobalVariable::canSound = GameManager::Instance().GetSoundOnOff();
  GlobalVariable::canSpeaker = GameManager::Instance().GetSpeakerOnOff();
  SoundVolume::Apply();
  engine::Log::Debug("sound switches: music " + std::to_string(GlobalVariable::canSound) + ", voice " +
                     std::to_string(GlobalVariable::canSpeaker));
}

}  // namespace game
