#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/status.h"

namespace engine {

class VorbisStream;

// Samples in the device's format (16-bit stereo at its rate), decoded whole.
struct MixSound {
  std::vector<uint8_t> bytes;
};

// The sound device and the channels mixed into it on SDL's audio callback:
// each channel plays one decoded sound (once or on a loop) or one stream at
// its own gain. Channels add up in floating point and the sum goes through
// one limiter, so loud moments bend instead of clipping channel by channel.
// Every gain change, a halt included, ramps over kRampSeconds.
//
// The game thread and the callback share a small table of what each channel
// plays, behind a mutex of the mixer's own held only to copy it; the callback
// mixes from its copy. A stream is decoded by the mixer's decoder thread into
// the stream's ring buffer; the callback only reads the ring. Sounds and
// streams are shared, so whatever the callback still reads stays alive until
// it is done with it.
class Mixer {
 public:
  static constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
  static constexpr int kChannels = 2;
  // A gain change, a start at another gain or a halt is spread over this.
  static constexpr double kRampSeconds = 0.008;
  // The limiter keeps the sum under this (about -1.5 dBFS), so the mix's true
  // peak stays under -1 dBTP.
  static constexpr float kCeiling = 0.84f;

  Mixer() = default;
  ~Mixer() { Close(); }
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the default device of the audio subsystem, already initialised, at
  // `frequency` Hz with buffers of `frames` frames; SDL converts to what the
  // device takes. The error is SDL's text.
  Status Open(int frequency, int frames, int channelCount);
  // Halts every channel and closes the device.
  void Close();
  bool isOpen() const { return device_ != 0; }
  int frequency() const { return frequency_; }

  // Decodes an Ogg Vorbis or WAV file whole into the device's format.
  Result<MixSound> Load(const std::string& path) const;

  // A channel playing nothing (and not fading out); -1 when every one is busy.
  int FreeChannel() const;
  // Plays the sound on the channel (-1: the first free one) at `gain` from
  // `startByte` on (a loop wraps it); the channel, or -1 when none is free.
  int Play(int channel, std::shared_ptr<const MixSound> sound, bool loop, float gain = 1,
           size_t startByte = 0);
  // Plays what the stream decodes, until halted. Its ring is filled before the
  // channel starts; from then on the decoder thread keeps it filled.
  int PlayStream(int channel, std::shared_ptr<VorbisStream> stream, float gain = 1);
  // Fades the channel out over a ramp and frees it (-1: all of them).
  void Halt(int channel);
  // Halts every channel playing this sound.
  void Forget(const MixSound* sound);
  // 0..1, reached over a ramp.
  void SetVolume(int channel, float gain);
  bool IsSounding(int channel) const;

  // Buffers the callback has mixed, and times a stream had less in its ring
  // than the callback wanted.
  uint64_t buffersMixed() const { return mixed_.load(std::memory_order_acquire); }
  uint64_t underruns() const { return underruns_.load(std::memory_order_acquire); }

 private:
  // What the game thread asks of a channel. `serial` changes with every new
  // sound, so the callback knows when to start from the beginning.
  struct Channel {
    std::shared_ptr<const MixSound> sound;
    std::shared_ptr<VorbisStream> stream;
    bool loop = false;
    float gain = 1;
    bool halting = false;
    size_t start = 0;
    uint64_t serial = 0;
    bool Busy() const { return sound != nullptr || stream != nullptr; }
  };
  // What the callback keeps of a channel between buffers.
  struct Voice {
    uint64_t serial = 0;
    size_t position = 0;
    float gain = 0;  // where the ramp is now
    float target = 0;
    float step = 0;  // per frame, so the ramp to `target` takes kRampSeconds
    bool ended = false;
  };
  struct Retired {
    std::shared_ptr<const MixSound> sound;
    std::shared_ptr<VorbisStream> stream;
    uint64_t after = 0;  // freed once the callback finished a buffer started after this
  };

  static void Callback(void* self, Uint8* out, int bytes);
  void Mix(Uint8* out, int bytes);
  bool Valid(int channel) const { return channel >= 0 && channel < static_cast<int>(channels_.size()); }
  // Under lock_: lets go of what the channel plays, keeping it until the callback is done with it.
  void Retire(Channel& c);
  // Under lock_: frees what the callback no longer reads.
  void Collect();
  void DecodeLoop();
  void StopDecoder();

  SDL_AudioDeviceID device_ = 0;
  int frequency_ = 0;
  mutable std::mutex lock_;
  std::vector<Channel> channels_;
  std::vector<Retired> retired_;
  uint64_t nextSerial_ = 1;
  uint64_t started_ = 0;  // buffers begun, under lock_
  std::atomic<uint64_t> finished_{0};
  std::atomic<uint64_t> mixed_{0};
  std::atomic<uint64_t> underruns_{0};

  // Only the callback touches these.
  struct Snapshot {
    const MixSound* sound = nullptr;
    VorbisStream* stream = nullptr;
    bool loop = false;
    float gain = 1;
    bool halting = false;
    uint64_t serial = 0;
    size_t start = 0;
  };
  std::vector<Snapshot> snapshot_;
  std::vector<Voice> voices_;
  std::vector<float> sum_;
  std::vector<int16_t> scratch_;
  std::vector<int> endedChannels_;
  float limiterGain_ = 1;
  float rampStep_ = 1;

  // The decoder thread and the streams it keeps filled.
  std::mutex decodeLock_;
  std::condition_variable decodeWake_;
  std::vector<std::shared_ptr<VorbisStream>> decoding_;
  bool decoderStop_ = false;
  std::thread decoder_;
};

}  // namespace engine
