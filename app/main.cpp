#include "engine/app/app.h"
#include "game/play/voice_ducking.h"
#include "game/register_game.h"

int main(int argc, char** argv) {
  game::RegisterGameTypes();
  game::ConfigureVoiceDucking();
  return engine::RunApp(argc, argv, "PrivateTip");
}
