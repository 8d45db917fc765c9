#pragma once

namespace game {

// Registers every component type of the game with the engine's type registry.
void RegisterGameTypes();

// Puts every process-wide value of the game back where a new run starts:
// the global state, the once-per-run flags and the singletons. Each test
// starts from here, so tests run in one process in any order.
void ResetGameState();

}  // namespace game
