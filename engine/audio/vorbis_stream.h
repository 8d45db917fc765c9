#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"

namespace engine {

// An Ogg Vorbis file decoded a buffer at a time into the sound device's
// format, so a minute of music costs a few kilobytes instead of megabytes of
// samples. Played by the mixer, it is decoded ahead into a ring buffer by
// one thread (Pump) while the audio callback reads from it (Read); neither
// waits for the other. Fill decodes directly, for a stream no mixer plays.
class VorbisStream {
 public:
  struct Info {
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
    double seconds = 0;
  };
  // Rate, channels and length from the headers, without decoding; nullopt when
  // the file is no Ogg Vorbis file or has no known length.
  static std::optional<Info> Probe(const std::string& path);

  // A stream converting to `rate` Hz, `channels` channels of `format`; an
  // error when the file cannot be read. The file is read through the platform's
  // file access, so it may lie inside the Android package.
  static Result<std::unique_ptr<VorbisStream>> Open(const std::string& path, int rate, SDL_AudioFormat format,
                                                    int channels, bool loop);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // Exactly `bytes` bytes of sound; a looping stream goes on from the first
  // sample after the last one, the others give silence after their end.
  void Fill(uint8_t* out, int bytes);
  // Everything still to come of a stream that does not loop, decoded at once;
  // an error for a looping stream or when the file decodes to nothing.
  Result<std::vector<uint8_t>> ReadToEnd();
  // Goes to `seconds` into the file (wrapped for a looping stream) before it
  // plays; false when the file cannot seek.
  bool Seek(double seconds);
  // Decodes until the ring is full or the file has ended; the bytes added.
  // One thread at a time.
  size_t Pump();
  // Up to `bytes` bytes from the ring, without waiting or decoding; the bytes
  // given. Fewer than asked means the decoder fell behind (or the end came).
  int Read(uint8_t* out, int bytes);
  // The file has ended (and was flushed into the ring), or the ring is full.
  bool ringFull() const;
  // Makes every Pump wait this long first: a slow decoder, for tests.
  void SetPumpDelayForTest(int milliseconds) { pumpDelayMs_.store(milliseconds, std::memory_order_release); }
  static constexpr size_t kRingBytes = 32768 * 4;  // 0.74 s of stereo at 44.1 kHz

  // Every sample of a stream that does not loop has been handed out.
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // Times a looping stream went back to its start.
  int loops() const { return loops_.load(std::memory_order_acquire); }

 private:
  VorbisStream() = default;
  // Decodes the next packet into the converter; false at the end of the file.
  bool Decode();

  struct File;
  std::unique_ptr<File> file_;
  SDL_AudioStream* convert_ = nullptr;
  int sourceChannels_ = 0;
  bool loop_ = false;
  bool ended_ = false;  // the decoder reached the end and the converter was flushed
  std::vector<char> packet_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> endedInRing_{false};
  std::vector<uint8_t> ring_;
  std::atomic<size_t> written_{0};  // bytes ever put into the ring
  std::atomic<size_t> read_{0};     // bytes ever taken out of it
  std::atomic<int> pumpDelayMs_{0};
  std::atomic<int> loops_{0};
};

}  // namespace engine
