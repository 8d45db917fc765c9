#include "engine/app/app.h"
#include "game/play/voice_ducking.h"
#include "game/register_game.h"
#include "game/settings/stored_sound_settings.h"

int main(int argc, char** argv) {
  game::RegisterGameTypes();
  game::ConfigureVoiceDucking();
  // Started at any scene (--scene), the switches are read as the splash reads them.
  engine::SetStartHook(game::LoadStoredSoundSettings);
  return engine::RunApp(argc, argv, "PrivateTip");
}
