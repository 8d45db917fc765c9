#include "game/play/voice_ducking.h"

#include "engine/audio/sound_manager.h"

namespace game {

void ConfigureVoiceDucking() {
  // The grown-up-help voice plays over the music as it is.
  engine::SoundManager::Get().SetVoicePriority({{"Sounds/MA/", "Sounds/CA/"}, {"Sounds/award"}, -10, 0.05f, 0.3f});
}

}  // namespace game
