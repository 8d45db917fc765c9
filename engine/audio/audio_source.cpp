/*
 * Starts, tracks and stops AudioSystem voices for a scene object. The source keeps only voice ids:
 * main_ for its own clip and shots_ for clips laid over it, both started through StartVoice.
 * Volume and mute are read again while a voice plays, whereas pitch, loop and bus are fixed when
 * it is requested.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/type_registry.h"

namespace engine {

// main_ and shots_ are left out on purpose: a copy holding the same ids could stop the original's
// voices. A new setting has to be added to this list by hand.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      mute(other.mute),
      loop(other.loop),
      pitch(other.pitch),
      playOnActivate(other.playOnActivate),
      music(other.music) {}

void AudioSource::Register(TypeRegistry& registry) {
  registry.Type<AudioSource>()
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("pitch", &AudioSource::pitch)
      .Field("music", &AudioSource::music)
      .Field("playOnActivate", &AudioSource::playOnActivate)
      .Method("Play", &AudioSource::Play)
      .Method("PlayAfter", &AudioSource::PlayAfter)
      .Method("Stop", &AudioSource::Stop);
}

VoiceId AudioSource::StartVoice(const AudioClipRef& c, double delay, float scale, bool looped) {
  const std::string owner = sceneObject() ? sceneObject()->name() : std::string();
  if (!c) {
    Log::Debug("AudioSource on \"" + owner + "\": nothing to play, no clip");
    return 0;
  }
  if (!activeAndEnabled()) {
    // The attempt still enters the sound log, marked silent with its reason.
    AudioSystem::RecordSilent(*c, SoundKind::Source, owner, SoundSilence::Disabled, volume * scale);
    return 0;
  }
  VoiceRequest request;
  request.clip = c;
  request.kind = SoundKind::Source;
  request.bus = music ? AudioBus::Music : AudioBus::Effects;
  request.delay = delay;
  request.pitch = pitch;
  request.loop = looped;
  request.owner = owner;
  // The audio system may call level after the component is gone, so it holds a weak pointer.
  // Reporting not alive makes the next update end the voice.
  std::weak_ptr<Component> self = weak_from_this();
  request.level = [self, scale]() {
    auto c = self.lock();
    auto* s = static_cast<AudioSource*>(c.get());
    if (!s || !s->activeAndEnabled()) return VoiceLevel{0, false, false};
    // volume is read on each call but scale is fixed: 0.5 with a scale of 0.8 gives 0.4, before
    // the bus volume.
    return VoiceLevel{s->volume * scale, s->mute, true};
  };
  return AudioSystem::Get().Play(std::move(request));
}

void AudioSource::Play() {
  AudioSystem::Get().Stop(main_);
  main_ = StartVoice(clip, 0, 1, loop);
}

void AudioSource::PlayAfter(float seconds) {
  // The old voice stops now, not when the delay ends, so the clip is silent in between.
  AudioSystem::Get().Stop(main_);
  main_ = StartVoice(clip, seconds, 1, loop);
}

void AudioSource::PlayOnce(const AudioClipRef& shot, float volumeScale) {
  // Clearing out finished ids here keeps the list from growing with every shot.
  Prune();
  if (VoiceId id = StartVoice(shot, 0, volumeScale, false)) shots_.push_back(id);
}

void AudioSource::Stop() {
  AudioSystem& audio = AudioSystem::Get();
  audio.Stop(main_);
  main_ = 0;
  for (VoiceId id : shots_) audio.Stop(id);
  shots_.clear();
}

void AudioSource::Prune() {
  const AudioSystem& audio = AudioSystem::Get();
  shots_.erase(
      std::remove_if(shots_.begin(), shots_.end(), [&](VoiceId id) { return !audio.IsSounding(id); }),
      shots_.end());
}

bool AudioSource::playing() const {
  const AudioSystem& audio = AudioSystem::Get();
  if (audio.IsSounding(main_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [&](VoiceId id) { return audio.IsSounding(id); });
}

bool AudioSource::isAudible() const {
  const AudioSystem& audio = AudioSystem::Get();
  if (audio.IsAudible(main_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [&](VoiceId id) { return audio.IsAudible(id); });
}

void AudioSource::OnActivate() {
  if (playOnActivate && clip) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

// Stopping again after a deactivation is harmless, as no ids are left.
void AudioSource::OnRemove() { Stop(); }

}  // namespace engine
