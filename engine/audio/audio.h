#pragma once

namespace engine {

class World;

// Opens the sound device for one run and steps the sound manager and every
// voice after routines on each frame.
void StartAudio(World& world, bool headless);
// Stops every sound and closes the device.
void StopAudio();

}  // namespace engine
