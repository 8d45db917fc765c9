#pragma once

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// Plays a clip on a scene object. Volume and mute apply at once to what is
// playing; disabling the source or its object stops it.
class AudioSource : public Component {
  TS_COMPONENT(AudioSource)

 public:
  AudioClipRef clip;
  float volume = 1;
  bool mute = false;
  bool loop = false;
  float pitch = 1;
  // Kept as values: the game is 2D and plays every sound in plain stereo.
  // Starts `clip` whenever the source is enabled.
  bool playOnActivate = false;
  // Heard through the music's master volume instead of the effects'.
  bool music = false;

  AudioSource() = default;
  AudioSource(const AudioSource& other);

  void Play();
  void PlayAfter(float seconds);
  // Plays another clip over whatever plays, without touching `clip`.
  void PlayOnce(const AudioClipRef& shot, float volumeScale = 1);
  void Stop();
  // The clip or a one-shot is scheduled or sounding.
  bool playing() const;
  // Playing and heard: not muted, volume above 0.
  bool isAudible() const;

  static void Register(TypeRegistry& registry);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnRemove() override;

 private:
  VoiceId StartVoice(const AudioClipRef& c, double delay, float scale, bool looped);
  void Prune();

  VoiceId main_ = 0;
  std::vector<VoiceId> shots_;
};

}  // namespace engine
