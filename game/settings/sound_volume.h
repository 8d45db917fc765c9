#pragma once

#include "engine/audio/audio_system.h"

namespace game {

// The master volumes, one for the music and one for voices and
// effects, kept in the prefs store. They scale on top of the on/off switches,
// which keep their meaning.
class SoundVolume {
 public:
  static constexpr const char* kMusicKey = "musicVolume";
  static constexpr const char* kEffectsKey = "effectsVolume";

  static const char* Key(engine::AudioBus bus);
  // The stored volume, 0..1; 1 when none is stored.
  static float Get(engine::AudioBus bus);
  // Stores and applies at once.
  static void Set(engine::AudioBus bus, float volume);
  // Applies both stored volumes to the buses: at the splash screen, once the
  // prefs store is open, and again by each scene's music control as it sets up.
  static void Apply();
};

}  // namespace game
