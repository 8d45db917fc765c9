#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_log.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/audio_clip.h"

namespace engine {

using VoiceId = uint64_t;

// What a voice's owner says about it; read when it starts and on every frame.
struct VoiceLevel {
  float volume = 1;
  bool muted = false;
  bool alive = true;  // false ends the voice
  float fade = 1;     // cross-fade ramp: scales what is heard, not whether it counts as audible
};

// When a voice sounds: from its start (or, while scheduled, the time it is due)
// to its end; `end` is infinite for a looping voice.
struct VoiceSpan {
  VoiceId id = 0;
  std::string path;
  double start = 0;
  double end = 0;
  bool heard = false;  // alive, not muted, volume above 0
};

// What a voice is heard through: the music, or voices and effects. Each has a
// master volume that scales everything on it at once.
enum class AudioBus { Music = 0, Effects = 1 };

struct VoiceRequest {
  AudioClipRef clip;
  SoundKind kind = SoundKind::Effect;
  AudioBus bus = AudioBus::Effects;
  double delay = 0;
  float pitch = 1;
  bool loop = false;
  std::string owner;  // object name for the sound log
  std::function<VoiceLevel()> level;
};

// The sound device and every playing voice. Playback state follows the game
// clock, not the device, so headless runs at any speed stay deterministic; the
// device (the engine's mixer) plays along when there is one.
class AudioSystem {
 public:
  static AudioSystem& Get();
  // The audio thread ends before any voice's samples or stream goes.
  ~AudioSystem() { mixer_.Close(); }

  // Opens the device; headless runs use SDL's dummy driver. Without any device
  // audio runs silent, still logging what it would play.
  void Init(bool headless);
  void Shutdown();
  bool deviceOpen() const { return open_; }
  // Clips longer than this that are Ogg Vorbis files are decoded as they play
  // rather than whole.
  static constexpr double kStreamSeconds = 2.0;
  // The clip is decoded as it plays; false for one decoded whole or not loaded.
  bool IsStreamed(const AudioClipRef& clip);
  // Bytes of decoded samples held for every clip still loaded, and voices
  // being decoded as they play.
  size_t DecodedBytes() const;
  size_t StreamCount() const;

  // Starts (or schedules) a voice; 0 when nothing plays because the clip cannot
  // load. Every start lands in the sound log.
  VoiceId Play(VoiceRequest request);
  void Stop(VoiceId id);
  // Scheduled or sounding, on the game clock.
  bool IsSounding(VoiceId id) const;
  bool IsAudible(VoiceId id) const;

  // Voices scheduled or sounding whose clip path `wanted` accepts; only those
  // have their owner asked about their level.
  std::vector<VoiceSpan> Spans(const std::function<bool(const std::string&)>& wanted) const;

  // Seconds of the clip, decoding it on first use; nullopt when it cannot load
  // (reported once in the log).
  std::optional<double> ClipLength(const AudioClipRef& clip);

  // Records a sound that was asked for but not started (a disabled source).
  static void RecordSilent(const AudioClip& clip, SoundKind kind, const std::string& owner, SoundSilence why,
                           float volume);

  // 0..1, applied at once to what sounds; back to 1 when the device shuts down.
  void SetBusVolume(AudioBus bus, float volume);
  float BusVolume(AudioBus bus) const { return busVolume_[static_cast<int>(bus)]; }

  void Update(double now);
  // The device closes once nothing has sounded for this long; the next sound opens it again.
  static constexpr double kQuietSeconds = 3.0;
  // Opens a closed device ahead of a sound that may come (a finger went down).
  void Wake();
  bool suspended() const { return suspended_; }
  unsigned long long suspendCount() const { return suspends_; }
  // Game time of the next voice start, voice end or device close; frames
  // need not come before it for sound's sake.
  std::optional<double> NextDue() const;
  // Voices scheduled or sounding.
  size_t VoiceCount() const;

 private:
  struct Decoded;
  // A streamed voice that ended on the game clock while the device still plays
  // its last buffer; its channel is halted once that is out.
  struct Draining {
    int channel = -1;
    std::shared_ptr<VorbisStream> stream;
    double deadline = 0;
  };
  struct Voice {
    VoiceId id = 0;
    VoiceRequest request;
    std::shared_ptr<Decoded> data;
    std::shared_ptr<VorbisStream> stream;
    double due = 0;
    double start = 0;
    double length = 0;
    bool started = false;
    bool done = false;
    bool deferred = false;  // started on the game clock, not yet on a channel
    int channel = -1;
    float loggedGain = -1;  // last effective volume put in the sound log
  };

  std::shared_ptr<Decoded> Decode(const AudioClipRef& clip);
  // The whole clip's samples for a streamed clip played at another pitch.
  bool DecodeWhole(Decoded& d);
  // Starts a streamed voice on a free channel; false when there is none.
  bool BeginStream(Voice& v, const VoiceLevel& level, double offset);
  // Puts a started voice on a mixer channel, `now - start` into its clip; a
  // voice at gain 0 waits for its gain instead (deferred).
  void StartChannel(Voice& v, const VoiceLevel& level, double now);
  void Halt(int channel);
  void Begin(Voice& v, double now);
  void End(Voice& v, bool halt);
  float Gain(const VoiceLevel& level) const;
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  void Suspend();
  void Resume();
  void OpenFirst();
  bool NeedsDevice() const;

  // First, so it goes last: the sounds and streams below are halted on it as they go.
  Mixer mixer_;
  bool initialised_ = false;
  bool suspended_ = false;
  unsigned long long suspends_ = 0;
  double lastSound_ = -1;
  bool headless_ = true;
  bool open_ = false;
  bool started_ = false;  // the device has been opened once
  int frequency_ = 0;
  int channels_ = 0;
  uint16_t format_ = 0;
  std::vector<Voice> voices_;
  std::vector<VoiceId> channelOwner_;
  std::vector<std::weak_ptr<AudioClip>> touched_;
  std::vector<Draining> draining_;
  VoiceId nextId_ = 1;
  float busVolume_[2] = {1, 1};
};

}  // namespace engine
