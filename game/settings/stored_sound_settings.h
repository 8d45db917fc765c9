#pragma once

namespace game {

// The music and voice switches and the parents' volumes as stored, read into
// the game's state: by the splash on a normal start, and before the first
// scene of a run started anywhere else, so that scene hears what the child
// chose.
void LoadStoredSoundSettings();

}  // namespace game
