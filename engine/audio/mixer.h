#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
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
// its own volume, added into the output with clipping. Called from the game
// thread; every call that changes a channel holds the device lock, so once
// Halt or Close returns, the audio thread no longer reads what was halted.
class Mixer {
 public:
  static constexpr int kMaxVolume = 128;
  static constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
  static constexpr int kChannels = 2;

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

  // A channel playing nothing; -1 when every one is busy.
  int FreeChannel() const;
  // Plays the sound on the channel (-1: the first free one); the channel, or -1
  // when none is free. The sound must outlive its playing: see Forget.
  int Play(int channel, const MixSound* sound, bool loop);
  // Plays what the stream decodes, until halted.
  int PlayStream(int channel, VorbisStream* stream);
  // Stops the channel (-1: all of them).
  void Halt(int channel);
  // Halts every channel playing this sound, before it is freed.
  void Forget(const MixSound* sound);
  // 0..kMaxVolume, applied from the next buffer on.
  void SetVolume(int channel, int volume);
  bool IsPlaying(int channel) const;

 private:
  struct Channel {
    const MixSound* sound = nullptr;
    VorbisStream* stream = nullptr;
    size_t position = 0;
    bool loop = false;
    int volume = kMaxVolume;
    bool Busy() const { return sound != nullptr || stream != nullptr; }
  };
  static void Callback(void* self, Uint8* out, int bytes);
  void Mix(Uint8* out, int bytes);
  bool Valid(int channel) const { return channel >= 0 && channel < static_cast<int>(channels_.size()); }

  SDL_AudioDeviceID device_ = 0;
  int frequency_ = 0;
  std::vector<Channel> channels_;
  std::vector<Uint8> scratch_;  // a stream's buffer, before it is mixed in
};

}  // namespace engine
