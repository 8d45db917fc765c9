/*
 * Keeps one master volume per audio bus in the prefs store and passes it to the AudioSystem,
 * limiting values both when they are read and when they are written.
 */
#include "game/settings/sound_volume.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/prefs_store.h"

namespace game {

const char* SoundVolume::Key(engine::AudioBus bus) {
  return bus == engine::AudioBus::Music ? kMusicKey : kEffectsKey;
}

float SoundVolume::Get(engine::AudioBus bus) {
  const float v = engine::PrefsStore::Get().GetFloat(Key(bus), 1);
  // A damaged value must not silence the game for good.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

void SoundVolume::Set(engine::AudioBus bus, float volume) {
  // 1.7 is stored as 1 and -0.2 as 0. The finite test is needed because std::clamp would let NaN
  // through.
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  engine::PrefsStore::Get().SetFloat(Key(bus), v);
  engine::AudioSystem::Get().SetBusVolume(bus, v);
}

void SoundVolume::Apply() {
  for (auto bus : {engine::AudioBus::Music, engine::AudioBus::Effects})
    engine::AudioSystem::Get().SetBusVolume(bus, Get(bus));
}

}  // namespace game
