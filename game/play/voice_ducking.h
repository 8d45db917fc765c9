#pragma once

namespace game {

// Prompts and praise are what a pre-reader must hear: the music makes room
// for them. Set once a run starts.
void ConfigureVoiceDucking();

}  // namespace game
