/*
 * Mixes sounds and streams into one 16-bit output inside SDL's audio callback, while a second
 * thread decodes streams ahead of it. Callers change a channel table under `lock_`; the callback
 * copies that table at the start of each buffer, then mixes from raw pointers without the lock.
 * What leaves a channel is therefore parked in `retired_` with a buffer number and let go only
 * when that buffer is finished. Volume changes and halts merely set a goal that the mixing loop
 * ramps towards. Without an open device the calls do nothing or report failure.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/audio/vorbis_stream.h"
#include "engine/os/file_access.h"

namespace engine {

// Sets up the channel table, counters and ramp first and the buffers and decoder next; the device
// is unpaused last, so the first callback finds everything in place. If the device cannot open,
// `device_` stays 0 and the other calls return early on that.
Status Mixer::Open(int frequency, int frames, int channelCount) {
  Close();
  SDL_AudioSpec want{};
  want.freq = frequency;
  want.format = kFormat;
  want.channels = kChannels;
  want.samples = static_cast<Uint16>(std::clamp(frames, 256, 8192));
  want.callback = &Mixer::Callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  {
    std::lock_guard<std::mutex> hold(lock_);
    channels_.assign(static_cast<size_t>(std::max(channelCount, 1)), Channel{});
    retired_.clear();
    // Room for several retirements per channel, so that `Retire` running in the callback rarely
    // has to allocate.
    retired_.reserve(4 * channels_.size());
    started_ = 0;
  }
  finished_.store(0);
  snapshot_.assign(channels_.size(), Snapshot{});
  voices_.assign(channels_.size(), Voice{});
  limiterGain_ = 1;
  // The share of a gain change covered in one frame; the whole change takes `kRampSeconds`
  // whatever the sample rate.
  rampStep_ = static_cast<float>(1.0 / (kRampSeconds * std::max(frequency, 1)));
  // No changes allowed: SDL converts, so sounds decode once in this format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device == 0) return Status::Error(SDL_GetError());
  frequency_ = frequency;
  const size_t samples = static_cast<size_t>(got.size) / sizeof(int16_t);
  sum_.assign(samples, 0);
  scratch_.assign(samples, 0);
  decoderStop_ = false;
  decoder_ = std::thread([this] { DecodeLoop(); });
  device_ = device;
  SDL_PauseAudioDevice(device_, 0);
  return Status::Ok();
}

void Mixer::Close() {
  if (device_ == 0) return;
  // Closing joins the audio thread: nothing is read after this.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  StopDecoder();
  std::lock_guard<std::mutex> hold(lock_);
  channels_.clear();
  retired_.clear();
}

void Mixer::StopDecoder() {
  {
    // Set under the lock: otherwise the decoder could test the flag, miss the notify and then
    // sleep for good.
    std::lock_guard<std::mutex> hold(decodeLock_);
    decoderStop_ = true;
  }
  decodeWake_.notify_all();
  if (decoder_.joinable()) decoder_.join();
  decoding_.clear();
}

// Keeps every playing stream's ring topped up; wakes when the callback has
// read (a buffer, some 23 ms), at the latest after 50 ms, and not at all
// while no stream plays.
void Mixer::DecodeLoop() {
  std::vector<std::shared_ptr<VorbisStream>> work;
  std::unique_lock<std::mutex> hold(decodeLock_);
  while (!decoderStop_) {
    // Works on a copy, so decoding runs without the lock and the shared pointers keep each stream
    // alive even if `Collect` removes it meanwhile.
    work = decoding_;
    hold.unlock();
    for (auto& s : work) s->Pump();
    // The last reference to a halted stream may go here, off the audio thread.
    work.clear();
    hold.lock();
    if (decoderStop_) break;
    if (decoding_.empty()) {
      decodeWake_.wait(hold);
    } else {
      decodeWake_.wait_for(hold, std::chrono::milliseconds(50));
    }
  }
}

// Needs an open device, since samples are converted to its frequency here and `Mix` does no
// resampling.
Result<MixSound> Mixer::Load(const std::string& path) const {
  if (device_ == 0) return Status::Error("no sound device");
  MixSound sound;
  if (VorbisStream::Probe(path)) {
    auto opened = VorbisStream::Open(path, frequency_, kFormat, kChannels, false);
    if (!opened.ok()) return Status::Error(opened.error());
    auto decoded = (*opened)->ReadToEnd();
    if (!decoded.ok()) return Status::Error(decoded.error());
    sound.bytes = std::move(*decoded);
    return sound;
  }
  SDL_RWops* rw = FileAccess::OpenRead(path);
  if (rw == nullptr) return Status::Error("cannot open " + path);
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `rw` itself, on failure too.
  if (SDL_LoadWAV_RW(rw, 1, &wav, &data, &length) == nullptr)
    return Status::Error(std::string("not an Ogg Vorbis or WAV file (") + SDL_GetError() + ")");
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, kFormat, kChannels, frequency_) < 0) {
    SDL_FreeWAV(data);
    return Status::Error(SDL_GetError());
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size. With `len_mult`
  // 4, 1000 bytes of input get 4000 bytes; if the result is 2000 long, the resize below trims it
  // to that.
  sound.bytes.assign(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)), 0);
  std::memcpy(sound.bytes.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = sound.bytes.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return Status::Error(SDL_GetError());
  sound.bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length);
  return sound;
}

// Reserves nothing: the channel is free only at the moment of the call.
int Mixer::FreeChannel() const {
  if (device_ == 0) return -1;
  std::lock_guard<std::mutex> hold(lock_);
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!channels_[i].Busy()) return static_cast<int>(i);
  return -1;
}

// Call with `lock_` held. The callback may still be reading these samples through its snapshot, so
// the references move to `retired_` instead of being dropped. Retired while buffer 7 is being
// mixed, an entry gets `after` 7 and stays until `finished_` reaches 7.
void Mixer::Retire(Channel& c) {
  if (c.sound || c.stream) retired_.push_back({std::move(c.sound), std::move(c.stream), started_});
  c.sound.reset();
  c.stream.reset();
  c.halting = false;
}

// Call with `lock_` held; it takes `decodeLock_` inside, so no code may take the two in the
// opposite order. A finished stream is also removed from the decoder's list, which would otherwise
// keep it alive and pumped.
void Mixer::Collect() {
  const uint64_t done = finished_.load(std::memory_order_acquire);
  std::vector<std::shared_ptr<VorbisStream>> gone;
  for (auto& r : retired_)
    if (r.stream && done >= r.after) gone.push_back(r.stream);
  retired_.erase(
      std::remove_if(retired_.begin(), retired_.end(), [&](const Retired& r) { return done >= r.after; }),
      retired_.end());
  if (gone.empty()) return;
  std::lock_guard<std::mutex> hold(decodeLock_);
  for (auto& g : gone) decoding_.erase(std::remove(decoding_.begin(), decoding_.end(), g), decoding_.end());
}

int Mixer::Play(int channel, std::shared_ptr<const MixSound> sound, bool loop, float gain, size_t startByte) {
  if (device_ == 0 || sound == nullptr || sound->bytes.empty()) return -1;
  // A looping start wraps round: byte 2500 of a 1000-byte sound begins at 500. A start past the
  // end of a sound that doesn't loop is refused.
  startByte = loop ? startByte % sound->bytes.size() : startByte;
  if (startByte >= sound->bytes.size()) return -1;
  std::lock_guard<std::mutex> hold(lock_);
  Collect();
  // A negative channel means the first free one; a channel named by the caller is taken over even
  // when busy.
  if (channel < 0) {
    for (size_t i = 0; i < channels_.size() && channel < 0; ++i)
      if (!channels_[i].Busy()) channel = static_cast<int>(i);
  }
  if (!Valid(channel)) return -1;
  Channel& c = channels_[static_cast<size_t>(channel)];
  Retire(c);
  c.sound = std::move(sound);
  c.start = startByte / (sizeof(int16_t) * kChannels) * kChannels;  // whole frames, in samples
  c.loop = loop;
  c.gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
  // A fresh serial tells `Mix` that the channel holds something new, even if it is the same sound
  // again.
  c.serial = nextSerial_++;
  return channel;
}

int Mixer::PlayStream(int channel, std::shared_ptr<VorbisStream> stream, float gain) {
  if (device_ == 0 || stream == nullptr || !Valid(channel)) return -1;
  // The first ring's worth is decoded here, so the channel starts with sound.
  stream->Pump();
  {
    std::lock_guard<std::mutex> hold(decodeLock_);
    decoding_.push_back(stream);
  }
  decodeWake_.notify_one();
  std::lock_guard<std::mutex> hold(lock_);
  Collect();
  Channel& c = channels_[static_cast<size_t>(channel)];
  Retire(c);
  c.stream = std::move(stream);
  c.start = 0;
  c.loop = false;
  c.gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
  c.serial = nextSerial_++;
  return channel;
}

// A negative channel halts all. This only raises a flag: `Mix` ramps the gain to 0, then retires
// the sound, so the channel is not free on return.
void Mixer::Halt(int channel) {
  if (device_ == 0) return;
  std::lock_guard<std::mutex> hold(lock_);
  Collect();
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channel >= 0 && static_cast<int>(i) != channel) continue;
    if (channels_[i].Busy()) channels_[i].halting = true;
  }
}

void Mixer::Forget(const MixSound* sound) {
  if (device_ == 0 || sound == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  for (Channel& c : channels_)
    if (c.sound.get() == sound) c.halting = true;
}

// Sets the goal only; `Mix` moves the heard gain there over the next frames.
void Mixer::SetVolume(int channel, float gain) {
  if (device_ == 0 || !Valid(channel)) return;
  std::lock_guard<std::mutex> hold(lock_);
  channels_[static_cast<size_t>(channel)].gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

bool Mixer::IsSounding(int channel) const {
  if (device_ == 0 || !Valid(channel)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  return channels_[static_cast<size_t>(channel)].Busy();
}

void Mixer::Callback(void* self, Uint8* out, int bytes) { static_cast<Mixer*>(self)->Mix(out, bytes); }

// Runs on the audio thread. `voices_` holds what must last from buffer to buffer (position,
// current gain, ramp), apart from the channel table that callers write.
void Mixer::Mix(Uint8* out, int bytes) {
  const size_t samples = static_cast<size_t>(bytes) / sizeof(int16_t);
  const size_t frames = samples / kChannels;
  if (sum_.size() < samples) sum_.resize(samples);
  if (scratch_.size() < samples) scratch_.resize(samples);
  uint64_t buffer = 0;
  {
    // The only time the callback holds the lock: a copy of the channel table.
    std::lock_guard<std::mutex> hold(lock_);
    buffer = ++started_;
    if (snapshot_.size() != channels_.size()) snapshot_.resize(channels_.size());
    for (size_t i = 0; i < channels_.size(); ++i) {
      const Channel& c = channels_[i];
      snapshot_[i] = {c.sound.get(), c.stream.get(), c.loop, c.gain, c.halting, c.serial, c.start};
    }
  }
  if (voices_.size() != snapshot_.size()) voices_.resize(snapshot_.size());
  std::fill(sum_.begin(), sum_.begin() + static_cast<long>(samples), 0.0f);
  endedChannels_.clear();
  bool wantDecode = false;
  for (size_t i = 0; i < snapshot_.size(); ++i) {
    const Snapshot& s = snapshot_[i];
    Voice& v = voices_[i];
    if (s.sound == nullptr && s.stream == nullptr) {
      v = Voice{};
      continue;
    }
    if (v.serial != s.serial) {
      // A new sound starts at its gain: it has no earlier level to ramp from.
      v = Voice{s.serial, s.start, s.gain, s.gain, 0, false};
    }
    if (v.ended) continue;
    // The samples of this buffer, from the sound, the ring, or silence.
    size_t have = 0;
    if (s.stream != nullptr) {
      have = static_cast<size_t>(s.stream->Read(reinterpret_cast<uint8_t*>(scratch_.data()),
                                                static_cast<int>(samples * sizeof(int16_t)))) /
             sizeof(int16_t);
      // A short read before the stream's end is an underrun; the missing samples stay silent. A
      // stream that runs out doesn't end its channel, which stays taken until halted or replaced.
      if (have < samples && !s.stream->finished()) underruns_.fetch_add(1, std::memory_order_relaxed);
      wantDecode = true;
    } else {
      const auto* data = reinterpret_cast<const int16_t*>(s.sound->bytes.data());
      const size_t total = s.sound->bytes.size() / sizeof(int16_t);
      // A short loop may be copied several times: 300 samples from position 200 fill a 1024-sample
      // buffer as 100, three times 300, then 24, leaving the position at 24.
      while (have < samples && v.position < total) {
        const size_t n = std::min(samples - have, total - v.position);
        std::memcpy(scratch_.data() + have, data + v.position, n * sizeof(int16_t));
        have += n;
        v.position += n;
        if (v.position >= total && s.loop) v.position = 0;
      }
      if (v.position >= total && !s.loop) v.ended = true;
    }
    const float target = s.halting ? 0.0f : s.gain;
    float g = v.gain;
    // Each change, large or small, is spread over the same ramp.
    if (target != v.target) {
      v.target = target;
      // Fixed once per new target. With `rampStep_` 0.01, going from 0.2 to 0.7 steps by 0.005 for
      // 100 frames. The lower bound keeps tiny changes moving.
      v.step = std::max(std::fabs(target - g) * rampStep_, 1e-7f);
    }
    for (size_t f = 0; f < frames; ++f) {
      if (g < target) {
        g = std::min(target, g + v.step);
      } else if (g > target) {
        g = std::max(target, g - v.step);
      }
      for (int k = 0; k < kChannels; ++k) {
        const size_t at = f * kChannels + static_cast<size_t>(k);
        if (at < have) sum_[at] += g * (static_cast<float>(scratch_[at]) * (1.0f / 32768.0f));
      }
    }
    v.gain = g;
    if (s.halting && g <= 0) v.ended = true;
    if (v.ended) endedChannels_.push_back(static_cast<int>(i));
  }
  // One limiter over the sum: at once down to the ceiling on a peak, back up
  // over about 80 ms.
  auto* dst = reinterpret_cast<int16_t*>(out);
  const float release = 1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(std::max(frequency_, 1))));
  float lg = limiterGain_;
  for (size_t f = 0; f < frames; ++f) {
    // One peak across the frame's channels gives them one common gain, so the balance between them
    // holds.
    float peak = 0;
    for (int k = 0; k < kChannels; ++k)
      peak = std::max(peak, std::fabs(sum_[f * kChannels + static_cast<size_t>(k)]));
    // With a ceiling of 0.9, a peak of 1.8 at gain 1 needs 0.5.
    const float need = peak * lg > kCeiling ? kCeiling / peak : 1.0f;
    if (need < lg) {
      lg = need;
    } else {
      lg += (1.0f - lg) * release;
      // The test above used the gain before it recovered, so the raised gain is checked again.
      if (peak * lg > kCeiling) lg = kCeiling / peak;
    }
    for (int k = 0; k < kChannels; ++k) {
      const size_t at = f * kChannels + static_cast<size_t>(k);
      const float y = std::clamp(sum_[at] * lg, -1.0f, 1.0f);
      dst[at] = static_cast<int16_t>(std::lround(y * 32767.0f));
    }
  }
  limiterGain_ = lg;
  if (samples * sizeof(int16_t) < static_cast<size_t>(bytes))
    std::memset(out + samples * sizeof(int16_t), 0, static_cast<size_t>(bytes) - samples * sizeof(int16_t));
  if (!endedChannels_.empty()) {
    // Retiring only moves references, so no samples are freed on the audio thread.
    std::lock_guard<std::mutex> hold(lock_);
    for (int i : endedChannels_) {
      Channel& c = channels_[static_cast<size_t>(i)];
      // Only if the game thread has not put something new on it meanwhile.
      if (c.serial == snapshot_[static_cast<size_t>(i)].serial) Retire(c);
    }
  }
  // Must follow the last use of the snapshot's pointers: from here `Collect`, whose acquire load
  // pairs with this release, may drop what was retired up to this buffer.
  finished_.store(buffer, std::memory_order_release);
  mixed_.fetch_add(1, std::memory_order_acq_rel);
  // Sent without `decodeLock_`, so it can be missed while the decoder is pumping; its 50 ms
  // timeout covers that.
  if (wantDecode) decodeWake_.notify_one();
}

}  // namespace engine
