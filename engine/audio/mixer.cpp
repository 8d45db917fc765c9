#include "engine/audio/mixer.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/vorbis_stream.h"
#include "engine/os/file_access.h"

namespace engine {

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
  // No changes allowed: SDL converts, so sounds decode once in this format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device == 0) return Status::Error(SDL_GetError());
  frequency_ = frequency;
  channels_.assign(static_cast<size_t>(std::max(channelCount, 1)), Channel{});
  scratch_.assign(static_cast<size_t>(got.size), 0);
  device_ = device;
  SDL_PauseAudioDevice(device_, 0);
  return Status::Ok();
}

void Mixer::Close() {
  if (device_ == 0) return;
  // Closing joins the audio thread: nothing is read after this.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  channels_.clear();
}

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
  if (SDL_LoadWAV_RW(rw, 1, &wav, &data, &length) == nullptr)
    return Status::Error(std::string("not an Ogg Vorbis or WAV file (") + SDL_GetError() + ")");
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, kFormat, kChannels, frequency_) < 0) {
    SDL_FreeWAV(data);
    return Status::Error(SDL_GetError());
  }
  sound.bytes.assign(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)), 0);
  std::memcpy(sound.bytes.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = sound.bytes.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return Status::Error(SDL_GetError());
  sound.bytes.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length);
  return sound;
}

int Mixer::FreeChannel() const {
  if (device_ == 0) return -1;
  SDL_LockAudioDevice(device_);
  int found = -1;
  for (size_t i = 0; i < channels_.size() && found < 0; ++i)
    if (!channels_[i].Busy()) found = static_cast<int>(i);
  SDL_UnlockAudioDevice(device_);
  return found;
}

int Mixer::Play(int channel, const MixSound* sound, bool loop) {
  if (device_ == 0 || sound == nullptr || sound->bytes.empty()) return -1;
  SDL_LockAudioDevice(device_);
  if (channel < 0) {
    for (size_t i = 0; i < channels_.size() && channel < 0; ++i)
      if (!channels_[i].Busy()) channel = static_cast<int>(i);
  }
  if (Valid(channel)) {
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.sound = sound;
    c.stream = nullptr;
    c.position = 0;
    c.loop = loop;
  } else {
    channel = -1;
  }
  SDL_UnlockAudioDevice(device_);
  return channel;
}

int Mixer::PlayStream(int channel, VorbisStream* stream) {
  if (device_ == 0 || stream == nullptr || !Valid(channel)) return -1;
  SDL_LockAudioDevice(device_);
  Channel& c = channels_[static_cast<size_t>(channel)];
  c.sound = nullptr;
  c.stream = stream;
  c.position = 0;
  c.loop = false;
  SDL_UnlockAudioDevice(device_);
  return channel;
}

void Mixer::Halt(int channel) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channel >= 0 && static_cast<int>(i) != channel) continue;
    channels_[i].sound = nullptr;
    channels_[i].stream = nullptr;
  }
  SDL_UnlockAudioDevice(device_);
}

void Mixer::Forget(const MixSound* sound) {
  if (device_ == 0 || sound == nullptr) return;
  SDL_LockAudioDevice(device_);
  for (Channel& c : channels_)
    if (c.sound == sound) c.sound = nullptr;
  SDL_UnlockAudioDevice(device_);
}

void Mixer::SetVolume(int channel, int volume) {
  if (device_ == 0 || !Valid(channel)) return;
  SDL_LockAudioDevice(device_);
  channels_[static_cast<size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
  SDL_UnlockAudioDevice(device_);
}

bool Mixer::IsPlaying(int channel) const {
  if (device_ == 0 || !Valid(channel)) return false;
  SDL_LockAudioDevice(device_);
  const bool busy = channels_[static_cast<size_t>(channel)].Busy();
  SDL_UnlockAudioDevice(device_);
  return busy;
}

void Mixer::Callback(void* self, Uint8* out, int bytes) { static_cast<Mixer*>(self)->Mix(out, bytes); }

void Mixer::Mix(Uint8* out, int bytes) {
  std::memset(out, 0, static_cast<size_t>(bytes));
  const auto want = static_cast<size_t>(bytes);
  for (Channel& c : channels_) {
    if (c.stream != nullptr) {
      if (scratch_.size() < want) scratch_.resize(want);
      c.stream->Fill(scratch_.data(), bytes);
      if (c.volume > 0) SDL_MixAudioFormat(out, scratch_.data(), kFormat, static_cast<Uint32>(bytes), c.volume);
      continue;
    }
    size_t done = 0;
    while (c.sound != nullptr && done < want) {
      const std::vector<uint8_t>& data = c.sound->bytes;
      const size_t n = std::min(want - done, data.size() - c.position);
      if (c.volume > 0)
        SDL_MixAudioFormat(out + done, data.data() + c.position, kFormat, static_cast<Uint32>(n), c.volume);
      done += n;
      c.position += n;
      if (c.position >= data.size()) {
        c.position = 0;
        if (!c.loop) c.sound = nullptr;
      }
    }
  }
}

}  // namespace engine
