#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/os/file_access.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr double kEpsilon = 1e-7;
constexpr int kMixChannels = 48;
// Decoded sounds longer than this (about 3 s) are let go when nothing plays them.
constexpr Uint32 kKeepDecodedBytes = 512u * 1024u;

int BytesPerSample(uint16_t format) { return SDL_AUDIO_BITSIZE(format) / 8; }

}  // namespace

// How much a streamed voice may outlast its end on the game clock while the
// device plays out what it had decoded.
constexpr double kDrainSeconds = 0.5;
// Frames in one device buffer: the longest a sound waits for the device.
constexpr int kDeviceFrames = 1024;

// Decoded samples in the device's format, plus copies resampled for other
// pitches; a streamed clip keeps only where its file is, and its samples only
// while something plays it at another pitch.
struct AudioSystem::Decoded {
  struct Pitched {
    float pitch;
    std::shared_ptr<MixSound> sound;
  };
  std::shared_ptr<MixSound> chunk;
  double seconds = 0;
  std::vector<Pitched> pitched;
  bool streamed = false;
  std::string file;

  size_t Bytes() const {
    size_t n = chunk ? chunk->bytes.size() : 0;
    for (const auto& p : pitched) n += p.sound->bytes.size();
    return n;
  }

  Decoded() = default;
  Decoded(const Decoded&) = delete;
  Decoded& operator=(const Decoded&) = delete;
  // No channel may go on reading samples that are gone.
  ~Decoded() {
    Mixer& mixer = AudioSystem::Get().mixer_;
    for (auto& p : pitched) mixer.Forget(p.sound.get());
    mixer.Forget(chunk.get());
  }
};

AudioSystem& AudioSystem::Get() {
  static AudioSystem system;
  return system;
}

// The device opens at the first sound (or the first finger down), not at
// start: a machine without one (the system's driver failing over to the
// dummy) would otherwise stall the first frame.
void AudioSystem::Init(bool headless) {
  if (initialised_) return;
  initialised_ = true;
  headless_ = headless;
  // A headless run never reaches for a real device, whatever the environment
  // says; SDL's disk driver, which writes what would be heard to a file, it may.
  const char* asked = SDL_getenv("SDL_AUDIODRIVER");
  if (headless && !(asked && SDL_strcmp(asked, "disk") == 0))
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  open_ = true;
  suspended_ = true;
  started_ = false;
  lastSound_ = -1;
  frequency_ = 44100;
  format_ = Mixer::kFormat;
  channels_ = Mixer::kChannels;
  channelOwner_.assign(kMixChannels, 0);
}

void AudioSystem::OpenFirst() {
  auto open = [this]() -> std::optional<std::string> {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
    if (Status opened = mixer_.Open(44100, kDeviceFrames, kMixChannels); !opened.ok()) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return opened.error();
    }
    return std::nullopt;
  };
  auto err = open();
  if (err && !headless_) {
    Log::Warning("audio: no sound device (" + *err + "); sound runs silent");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    err = open();
  }
  if (err) {
    Log::Error("audio: cannot open even the dummy sound driver (" + *err + "); sounds cannot be decoded");
    open_ = false;
    suspended_ = false;
    return;
  }
  started_ = true;
  suspended_ = false;
  frequency_ = mixer_.frequency();
  format_ = Mixer::kFormat;
  channels_ = Mixer::kChannels;
  std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("audio: " + std::string(driver ? driver : "?") + " driver, " + std::to_string(frequency_) +
            " Hz, " + std::to_string(channels_) + " channels");
}

void AudioSystem::Shutdown() {
  for (auto& v : voices_) End(v, true);
  voices_.clear();
  for (auto& d : draining_) Halt(d.channel);
  draining_.clear();
  busVolume_[0] = busVolume_[1] = 1;
  // Decoded data is in this device's format and must go before the device does.
  for (auto& w : touched_) {
    if (auto clip = w.lock()) {
      clip->native.reset();
      clip->loadFailed = false;
    }
  }
  touched_.clear();
  if (open_ && started_) {
    mixer_.Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  open_ = false;
  started_ = false;
  suspended_ = false;
  suspends_ = 0;
  initialised_ = false;
  channelOwner_.clear();
}

// SDL keeps a paused device's thread writing silence at the buffer rate, so
// a quiet game closes the device instead; every chunk and stream stays as it
// is, in the format the device opens with again.
void AudioSystem::Suspend() {
  if (!open_ || suspended_) return;
  mixer_.Close();
  suspended_ = true;
  ++suspends_;
  Log::Debug("audio: device closed while nothing plays");
}

void AudioSystem::Resume() {
  if (!open_ || !suspended_) return;
  if (!started_) {
    OpenFirst();
    return;
  }
  suspended_ = false;
  // The mixer opens in one fixed format, so what was decoded for it still fits.
  if (Status opened = mixer_.Open(frequency_, kDeviceFrames, kMixChannels); !opened.ok()) {
    Log::Error("audio: the sound device did not open again (" + opened.error() + "); sound runs silent");
    for (auto& w : touched_)
      if (auto clip = w.lock()) clip->native.reset();
    touched_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    return;
  }
  std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
}

// Voices that wait for a channel (muted, turned down) need no device.
bool AudioSystem::NeedsDevice() const {
  if (!draining_.empty()) return true;
  return std::any_of(voices_.begin(), voices_.end(),
                     [](const Voice& v) { return !v.done && (!v.started || !v.deferred); });
}

void AudioSystem::Wake() { Resume(); }

std::optional<double> AudioSystem::NextDue() const {
  std::optional<double> due;
  auto take = [&](double t) {
    if (!due || t < *due) due = t;
  };
  for (const Voice& v : voices_) {
    if (v.done) continue;
    if (!v.started) {
      take(v.due);
    } else if (!v.request.loop) {
      take(v.start + v.length);
    }
  }
  for (const Draining& d : draining_) take(d.deadline);
  if (open_ && !suspended_ && !NeedsDevice() && lastSound_ >= 0) take(lastSound_ + kQuietSeconds);
  return due;
}

std::shared_ptr<AudioSystem::Decoded> AudioSystem::Decode(const AudioClipRef& ref) {
  AudioClip& clip = *ref;
  if (clip.native) return std::static_pointer_cast<Decoded>(clip.native);
  if (clip.loadFailed) return nullptr;
  auto fail = [&](const std::string& why) -> std::shared_ptr<Decoded> {
    clip.loadFailed = true;
    touched_.push_back(ref);
    Log::Warning("audio: cannot load sound \"" + clip.path + "\": " + why);
    return nullptr;
  };
  if (!open_) return fail("no sound device to decode for");
  auto file = Resources::FindFile(clip.path, AssetKind::Sound);
  if (!file) return fail("no such resource");
  // A long Ogg Vorbis clip (music, a long voice) is decoded as it plays.
  if (auto info = VorbisStream::Probe(*file); info && info->seconds > kStreamSeconds) {
    auto d = std::make_shared<Decoded>();
    d->streamed = true;
    d->file = *file;
    d->seconds = info->seconds;
    clip.native = d;
    touched_.push_back(ref);
    return d;
  }
  // Decoding whole reads the device's format from the mixer; a streamed clip
  // needs no device until it is heard.
  Resume();
  auto loaded = mixer_.Load(*file);
  if (!loaded.ok()) return fail(loaded.error());
  auto d = std::make_shared<Decoded>();
  d->chunk = std::make_shared<MixSound>(std::move(*loaded));
  const double bytesPerSecond = static_cast<double>(frequency_) * channels_ * BytesPerSample(format_);
  d->seconds = bytesPerSecond > 0 ? static_cast<double>(d->chunk->bytes.size()) / bytesPerSecond : 0;
  clip.native = d;
  touched_.push_back(ref);
  return d;
}

bool AudioSystem::DecodeWhole(Decoded& d) {
  if (d.chunk) return true;
  auto loaded = mixer_.Load(d.file);
  if (!loaded.ok()) {
    Log::Warning("audio: cannot decode \"" + d.file + "\": " + loaded.error());
    return false;
  }
  d.chunk = std::make_shared<MixSound>(std::move(*loaded));
  return true;
}

bool AudioSystem::IsStreamed(const AudioClipRef& clip) {
  if (!clip) return false;
  auto d = Decode(clip);
  return d && d->streamed;
}

size_t AudioSystem::DecodedBytes() const {
  size_t n = 0;
  std::vector<const void*> seen;  // a clip decoded again is listed again
  for (const auto& w : touched_) {
    auto clip = w.lock();
    if (!clip || !clip->native || std::find(seen.begin(), seen.end(), clip->native.get()) != seen.end())
      continue;
    seen.push_back(clip->native.get());
    n += static_cast<const Decoded*>(clip->native.get())->Bytes();
  }
  return n;
}

size_t AudioSystem::StreamCount() const {
  size_t n = draining_.size();
  for (const Voice& v : voices_)
    if (v.stream) ++n;
  return n;
}

void AudioSystem::Halt(int channel) {
  if (channel < 0 || !open_ || suspended_) return;
  // Halting takes the device lock, so the decoder is not called again once this returns.
  mixer_.Halt(channel);
}

bool AudioSystem::BeginStream(Voice& v, const VoiceLevel& level, double offset) {
  auto opened = VorbisStream::Open(v.data->file, frequency_, format_, channels_, v.request.loop);
  if (!opened.ok()) {
    Log::Warning("audio: cannot stream \"" + v.request.clip->path + "\": " + opened.error());
    return false;
  }
  std::shared_ptr<VorbisStream> stream = std::move(*opened);
  if (offset > 0) stream->Seek(offset);
  const int ch = mixer_.FreeChannel();
  if (ch < 0 || ch >= static_cast<int>(channelOwner_.size())) return false;
  // The gain is in place as the channel starts, so its first buffer is at it.
  if (mixer_.PlayStream(ch, stream, Gain(level)) != ch) return false;
  channelOwner_[static_cast<size_t>(ch)] = v.id;
  v.channel = ch;
  v.stream = std::move(stream);
  return true;
}

std::optional<double> AudioSystem::ClipLength(const AudioClipRef& clip) {
  if (!clip) return std::nullopt;
  auto d = Decode(clip);
  if (!d) return std::nullopt;
  return d->seconds;
}

void AudioSystem::RecordSilent(const AudioClip& clip, SoundKind kind, const std::string& owner,
                               SoundSilence why, float volume) {
  SoundLogEntry e;
  e.path = clip.path;
  e.time = Time::timeAsDouble();
  e.frame = Time::frameCount();
  e.audible = false;
  e.silence = why;
  e.kind = kind;
  e.volume = volume;
  e.source = owner;
  SoundLog::Add(std::move(e));
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
  busVolume_[static_cast<int>(bus)] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

VoiceId AudioSystem::Play(VoiceRequest request) {
  if (!request.clip) return 0;
  // The bus scales what the owner asks for, so the log and the device both hear it.
  request.level = [this, owner = std::move(request.level), bus = static_cast<int>(request.bus)] {
    VoiceLevel l = owner ? owner() : VoiceLevel{};
    l.volume *= busVolume_[bus];
    return l;
  };
  const VoiceLevel level = request.level ? request.level() : VoiceLevel{};
  auto data = Decode(request.clip);
  if (!data) {
    RecordSilent(*request.clip, request.kind, request.owner, SoundSilence::LoadFailed, level.volume);
    return 0;
  }
  Voice v;
  v.id = nextId_++;
  v.request = std::move(request);
  // Hundredths are plenty and keep the cache of resampled copies small.
  v.request.pitch = std::round(std::clamp(v.request.pitch, 0.1f, 4.0f) * 100.0f) / 100.0f;
  v.data = std::move(data);
  v.length = v.data->seconds / v.request.pitch;
  const double now = Time::timeAsDouble();
  v.due = now + std::max(0.0, v.request.delay);
  if (v.request.delay <= 0) Begin(v, now);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

float AudioSystem::Gain(const VoiceLevel& level) const {
  if (level.muted) return 0;
  return std::clamp(level.volume * level.fade, 0.0f, 1.0f);
}

void AudioSystem::Begin(Voice& v, double now) {
  v.started = true;
  v.start = now;
  const VoiceLevel level = v.request.level ? v.request.level() : VoiceLevel{};
  SoundLogEntry e;
  e.path = v.request.clip->path;
  e.time = now;
  e.frame = Time::frameCount();
  e.kind = v.request.kind;
  e.volume = level.volume;
  e.source = v.request.owner;
  e.silence =
      level.muted ? SoundSilence::Muted : (level.volume <= 0 ? SoundSilence::ZeroVolume : SoundSilence::None);
  e.audible = e.silence == SoundSilence::None;
  SoundLog::Add(std::move(e));
  v.loggedGain = Gain(level);
  SoundLog::AddLevel({v.request.clip->path, v.request.kind, now, v.loggedGain, v.request.owner});
  StartChannel(v, level, now);
}

void AudioSystem::StartChannel(Voice& v, const VoiceLevel& level, double now) {
  // A voice nobody can hear (music with the switch off) keeps time on the game
  // clock without the device; it gets a channel, at the place it has reached,
  // once it is turned up.
  v.deferred = Gain(level) <= 0;
  if (v.deferred) return;
  Resume();
  if (!open_) return;
  double offset = std::max(0.0, now - v.start);
  if (v.request.loop && v.length > 0) offset = std::fmod(offset, v.length);
  if (!v.request.loop && offset >= v.length) return;

  const bool pitched = std::fabs(v.request.pitch - 1.0f) > 1e-3f && format_ == AUDIO_S16SYS;
  if (v.data->streamed && !pitched) {
    if (!BeginStream(v, level, offset))
      Log::Debug("audio: no free channel for \"" + v.request.clip->path + "\"; it plays unheard");
    return;
  }
  // Another pitch needs the whole clip to resample.
  if (v.data->streamed && !DecodeWhole(*v.data)) return;
  std::shared_ptr<const MixSound> chunk = v.data->chunk;
  if (pitched) {
    auto& list = v.data->pitched;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.pitch == v.request.pitch; });
    if (it == list.end()) {
      // Linear resampling: plain, and plenty for short effects.
      const auto* src = reinterpret_cast<const Sint16*>(v.data->chunk->bytes.data());
      const size_t frames = v.data->chunk->bytes.size() / (2 * static_cast<size_t>(channels_));
      const auto outFrames = static_cast<size_t>(static_cast<double>(frames) / v.request.pitch);
      auto resampled = std::make_shared<MixSound>();
      resampled->bytes.resize(outFrames * 2 * static_cast<size_t>(channels_));
      auto* dst = reinterpret_cast<Sint16*>(resampled->bytes.data());
      for (size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * v.request.pitch;
        const auto i0 = std::min(static_cast<size_t>(pos), frames - 1);
        const size_t i1 = std::min(i0 + 1, frames - 1);
        const double f = pos - static_cast<double>(i0);
        for (int c = 0; c < channels_; ++c) {
          const double a = src[i0 * channels_ + c];
          const double b = src[i1 * channels_ + c];
          dst[i * channels_ + c] = static_cast<Sint16>(a + (b - a) * f);
        }
      }
      list.push_back({v.request.pitch, std::move(resampled)});
      it = list.end() - 1;
    }
    chunk = it->sound;
  }
  if (!chunk || chunk->bytes.empty()) return;
  const int ch = mixer_.FreeChannel();
  if (ch < 0 || ch >= static_cast<int>(channelOwner_.size())) {
    Log::Debug("audio: no free channel for \"" + v.request.clip->path + "\"; it plays unheard");
    return;
  }
  // At its volume from the first buffer on, not the channel's last one.
  const size_t frameBytes = static_cast<size_t>(channels_) * static_cast<size_t>(BytesPerSample(format_));
  const auto start = static_cast<size_t>(offset * frequency_) * frameBytes;
  if (mixer_.Play(ch, std::move(chunk), v.request.loop, Gain(level), start) != ch) return;
  channelOwner_[static_cast<size_t>(ch)] = v.id;
  v.channel = ch;
}

void AudioSystem::End(Voice& v, bool halt) {
  v.done = true;
  if (v.channel >= 0 && open_ && channelOwner_[static_cast<size_t>(v.channel)] == v.id) {
    channelOwner_[static_cast<size_t>(v.channel)] = 0;
    if (v.stream) {
      // The channel plays silence on a loop under the decoder: it never ends by itself.
      if (halt || v.stream->finished()) {
        Halt(v.channel);
      } else {
        draining_.push_back({v.channel, v.stream, Time::timeAsDouble() + kDrainSeconds});
      }
    } else if (halt) {
      mixer_.Halt(v.channel);
    }
  }
  v.stream.reset();
  v.channel = -1;
}

void AudioSystem::Stop(VoiceId id) {
  if (Voice* v = Find(id)) End(*v, true);
}

std::vector<VoiceSpan> AudioSystem::Spans(const std::function<bool(const std::string&)>& wanted) const {
  std::vector<VoiceSpan> out;
  for (const Voice& v : voices_) {
    if (v.done || !wanted(v.request.clip->path)) continue;
    const VoiceLevel level = v.request.level ? v.request.level() : VoiceLevel{};
    VoiceSpan s;
    s.id = v.id;
    s.path = v.request.clip->path;
    s.start = v.started ? v.start : v.due;
    s.end = v.request.loop ? std::numeric_limits<double>::infinity() : s.start + v.length;
    s.heard = level.alive && !level.muted && level.volume > 0;
    out.push_back(std::move(s));
  }
  return out;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  for (auto& v : voices_) {
    if (v.id == id && !v.done) return &v;
  }
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
  for (const auto& v : voices_) {
    if (v.id == id && !v.done) return &v;
  }
  return nullptr;
}

size_t AudioSystem::VoiceCount() const {
  return static_cast<size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

bool AudioSystem::IsSounding(VoiceId id) const {
  const Voice* v = Find(id);
  if (!v) return false;
  if (!v->started || v->request.loop) return true;
  return Time::timeAsDouble() < v->start + v->length - kEpsilon;
}

bool AudioSystem::IsAudible(VoiceId id) const {
  const Voice* v = Find(id);
  if (!v || !v->started || !IsSounding(id)) return false;
  const VoiceLevel level = v->request.level ? v->request.level() : VoiceLevel{};
  return level.alive && !level.muted && level.volume > 0;
}

void AudioSystem::Update(double now) {
  const bool needed = NeedsDevice();
  if (needed || lastSound_ < 0) lastSound_ = now;
  if (!suspended_ && open_ && !needed && now + kEpsilon >= lastSound_ + kQuietSeconds) Suspend();
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.done) continue;
    const VoiceLevel level = v.request.level ? v.request.level() : VoiceLevel{};
    if (!level.alive) {
      End(v, true);
      continue;
    }
    if (!v.started) {
      if (now + kEpsilon < v.due) continue;
      Begin(v, now);
    } else if (!v.request.loop && now + kEpsilon >= v.start + v.length) {
      // On a real device the mixer ends the sound itself, after the output
      // latency; headless runs outpace the device, so free the channel now.
      End(v, headless_);
      continue;
    }
    const float gain = Gain(level);
    if (v.started && v.deferred && gain > 0) StartChannel(v, level, now);
    // Ramps are logged in steps of about 1/200, so a fade or a duck stays a few dozen entries.
    if (std::fabs(gain - v.loggedGain) >= 0.005f || (gain != v.loggedGain && (gain == 0 || gain == 1))) {
      v.loggedGain = gain;
      SoundLog::AddLevel({v.request.clip->path, v.request.kind, now, gain, v.request.owner});
    }
    if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == v.id)
      mixer_.SetVolume(v.channel, gain);
  }
  draining_.erase(std::remove_if(draining_.begin(), draining_.end(),
                                 [&](const Draining& d) {
                                   if (!d.stream->finished() && now < d.deadline) return false;
                                   Halt(d.channel);
                                   return true;
                                 }),
                  draining_.end());
  std::vector<AudioClipRef> ended;
  for (const Voice& v : voices_)
    if (v.done && (v.request.kind == SoundKind::Music || v.data->streamed ||
                   (v.data->chunk && v.data->chunk->bytes.size() > kKeepDecodedBytes)))
      ended.push_back(v.request.clip);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.done; }),
                voices_.end());
  // A music track is minutes of PCM: let it go once no voice plays it; it is
  // decoded again when its playlist (or its source) plays it again.
  for (const AudioClipRef& clip : ended)
    if (clip->native && clip->native.use_count() == 1) clip->native.reset();
}

}  // namespace engine
