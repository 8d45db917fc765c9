/*
 * Ties the sound manager and the audio system to a world's frames and due times; at the end the
 * manager is reset before the system shuts down.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_manager.h"
#include "engine/scene/world.h"

namespace engine {

void StartAudio(World& world, bool headless) {
  SoundLog::Clear();
  AudioSystem::Get().Init(headless);
  world.AddSystem(FramePhase::AfterRoutines, [](World& w) {
    SoundManager::Get().Update(w.time());
    AudioSystem::Get().Update(w.time());
  });
  world.AddDueSource([](const World& w, bool& everyFrame) {
    std::optional<double> due = SoundManager::Get().NextDue(w.time(), everyFrame);
    // The earlier time wins: 2.0 from the manager and 1.5 from the voices give 1.5.
    if (auto a = AudioSystem::Get().NextDue(); a && (!due || *a < *due)) due = a;
    return due;
  });
}

void StopAudio() {
  SoundManager::Get().Reset();
  AudioSystem::Get().Shutdown();
}

}  // namespace engine
