#include "game/play/voice_ducking.h"

#include "engine/audio/sound_manager.h"

namespace game {

void ConfigureVoiceDucking() {
  // The award fanfare is voiced outside the speech band, so it plays at its
  // own level beside the praise. The grown-up-help voice plays over the music
  // as it is.
  engine::SoundManager::Get().SetVoicePriority({{"Sounds/MA/", "Sounds/CA/"}, {}, -12, 0.05f, 0.3f});
}

}  // namespace game
