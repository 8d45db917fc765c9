#pragma once

namespace game {

// Prompts and praise are what a pre-reader must hear: the music and the award
// fanfare make room for them. Set once a run starts.
void ConfigureVoiceDucking();

}  // namespace game
