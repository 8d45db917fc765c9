#pragma once

namespace game {

// Puts every process-wide value of the game back where a new run starts:
// the global state, the once-per-run flags, the singletons and the voices'
// place over the music. Each test starts from here, so tests run in one
// process in any order.
void ResetGameState();

}  // namespace game
