#include "game/core/register_game.h"

namespace game {

void RegisterGameTypes() {}

}  // namespace game
