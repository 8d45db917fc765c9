/*
 * Registers the game's types before the engine starts with the default scene.
 */
#include "engine/app/app.h"
#include "game/register_game.h"

int main(int argc, char** argv) {
  game::RegisterGameTypes();
  return engine::RunApp(argc, argv, "PrivateTip");
}
