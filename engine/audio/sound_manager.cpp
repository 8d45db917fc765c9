/*
 * Plays one-shot effects and a scene's music through AudioSystem, and turns the music and the
 * ducked effects down while speech is heard. Those voices are started with a level function that
 * reads the manager's state when it is called, so a mute, a fade or a duck reaches a sounding
 * track without restarting it. The current track is in music_; a track on its way out moves to
 * fading_ until its fade ends. Update advances this on the game clock: it refreshes the speech
 * spans, ends finished fades and starts the next track.
 */
#include "engine/audio/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Slack in seconds for comparing game times, so rounding in a sum such as trackStart_ +
// trackLength_ does not put an event off by a frame.
constexpr double kEpsilon = 1e-7;

// An empty prefix is skipped because it would match every path.
bool StartsWithAny(std::string_view path, const std::vector<std::string>& prefixes) {
  for (const auto& p : prefixes)
    if (!p.empty() && path.substr(0, p.size()) == p) return true;
  return false;
}

}  // namespace

bool SoundHandle::playing() const { return AudioSystem::Get().IsSounding(id_); }

void SoundHandle::Stop() const { AudioSystem::Get().Stop(id_); }

SoundManager& SoundManager::Get() {
  static SoundManager manager;
  return manager;
}

// The lower of the two ramps wins, so a fade-out begun during the fade-in starts without a jump.
// Fading in over 10..12 and out over 11..13 gives 0.5 at 11, 0.75 at 11.5 and 0.5 at 12. A ramp of
// no length is a step.
double SoundManager::Fade::Factor(double now) const {
  double in = 1;
  if (inEnd > inStart) in = std::clamp((now - inStart) / (inEnd - inStart), 0.0, 1.0);
  double out = 1;
  if (outEnd > outStart) {
    out = std::clamp((outEnd - now) / (outEnd - outStart), 0.0, 1.0);
  } else if (now + kEpsilon >= outStart) {
    out = 0;
  }
  return std::min(in, out);
}

SoundHandle SoundManager::PlaySound(const AudioClipRef& clip, float volume, float delay, float pitch) {
  if (!clip) return {};
  effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                [](VoiceId id) { return !AudioSystem::Get().IsSounding(id); }),
                 effects_.end());
  VoiceRequest request;
  request.clip = clip;
  request.kind = SoundKind::Effect;
  request.delay = delay;
  request.pitch = pitch;
  // Decided once, from the path at the start: a later SetVoicePriority does not change how an
  // effect already playing is levelled.
  if (IsDucked(clip->path)) {
    request.level = [this, volume] {
      return VoiceLevel{volume * DuckGain(Time::timeAsDouble()), false, true};
    };
  } else {
    request.level = [volume] { return VoiceLevel{volume, false, true}; };
  }
  const VoiceId id = AudioSystem::Get().Play(std::move(request));
  if (id) effects_.push_back(id);
  return SoundHandle(id);
}

SoundHandle SoundManager::PlaySound(std::string_view path, float volume, float delay, float pitch) {
  return PlaySound(AudioClip::FromResource(std::string(path)), volume, delay, pitch);
}

void SoundManager::RegisterPlaylist(Playlist playlist) {
  for (auto& p : playlists_) {
    if (p.sceneName == playlist.sceneName) {
      p = std::move(playlist);
      return;
    }
  }
  playlists_.push_back(std::move(playlist));
}

const Playlist* SoundManager::Find(std::string_view sceneName) const {
  for (const auto& p : playlists_) {
    if (p.sceneName == sceneName) return &p;
  }
  return nullptr;
}

bool SoundManager::HasPlaylist(std::string_view sceneName) const { return Find(sceneName) != nullptr; }

bool SoundManager::PlayPlaylist(std::string_view sceneName) {
  const Playlist* p = Find(sceneName);
  if (!p || p->tracks.empty()) {
    Log::Warning("SoundManager: no music registered for scene \"" + std::string(sceneName) + "\"");
    return false;
  }
  const double now = Time::timeAsDouble();
  // Asked before FadeOutCurrent, which empties music_. With nothing playing, the first track
  // starts at full level instead of fading in.
  const bool wasPlaying = IsMusicPlaying();
  FadeOutCurrent(now, crossDuration_);
  current_ = std::string(sceneName);
  return StartTrack(0, now, wasPlaying ? crossDuration_ : 0);
}

bool SoundManager::StartTrack(int index, double now, double fadeIn) {
  const Playlist* p = Find(current_);
  const int n = p ? static_cast<int>(p->tracks.size()) : 0;
  AudioSystem& audio = AudioSystem::Get();
  // Tries each track at most once from `index` on, wrapping round: with 3 tracks and index 3 the
  // order is 0, 1, 2.
  for (int k = 0; k < n; ++k) {
    const int i = (index + k) % n;
    const AudioClipRef& clip = p->tracks[static_cast<size_t>(i)];
    if (!clip) continue;
    // Shared by the level function and music_, so the times FadeOutCurrent writes later take
    // effect on the voice already playing.
    auto fade = std::make_shared<Fade>();
    fade->inStart = now;
    fade->inEnd = now + fadeIn;
    VoiceRequest request;
    request.clip = clip;
    request.kind = SoundKind::Music;
    request.bus = AudioBus::Music;
    // A single track loops on its own, sample for sample, instead of cross-fading into itself.
    request.loop = n == 1;
    request.level = [this, fade] {
      const double t = Time::timeAsDouble();
      return VoiceLevel{playlistLevel_ * DuckGain(t), musicMuted_, true, static_cast<float>(fade->Factor(t))};
    };
    const VoiceId id = audio.Play(std::move(request));
    if (!id) continue;
    // Without a length the start of the next track cannot be timed, so such a clip is passed over.
    const double length = audio.ClipLength(clip).value_or(0);
    if (length <= 0) {
      audio.Stop(id);
      continue;
    }
    music_ = {id, fade};
    track_ = i;
    trackStart_ = now;
    // An endless length keeps Update from ever reaching the change to a next track while the
    // single track loops.
    trackLength_ = request.loop ? std::numeric_limits<double>::infinity() : length;
    return true;
  }
  Log::Warning("SoundManager: no track of \"" + current_ + "\" can be played");
  music_ = {};
  track_ = -1;
  return false;
}

// Leaves music_ empty, ready for StartTrack; the faded voice stays in fading_ so that Update can
// stop it at outEnd.
void SoundManager::FadeOutCurrent(double now, double seconds) {
  if (!music_.id) return;
  if (seconds <= 0) {
    AudioSystem::Get().Stop(music_.id);
  } else {
    music_.fade->outStart = now;
    music_.fade->outEnd = now + seconds;
    fading_.push_back(music_);
  }
  music_ = {};
}

void SoundManager::StopMusic() {
  AudioSystem& audio = AudioSystem::Get();
  audio.Stop(music_.id);
  for (const auto& f : fading_) audio.Stop(f.id);
  fading_.clear();
  music_ = {};
  current_.clear();
  track_ = -1;
}

void SoundManager::StopAll() {
  StopMusic();
  for (VoiceId id : effects_) AudioSystem::Get().Stop(id);
  effects_.clear();
}

// The argument order matters: max(0, NaN) returns its first argument, so NaN becomes 0 just as a
// negative value does.
void SoundManager::SetCrossDuration(float seconds) { crossDuration_ = std::max(0.0f, seconds); }
void SoundManager::MuteMusic() { musicMuted_ = true; }
void SoundManager::UnmuteMusic() { musicMuted_ = false; }
void SoundManager::SetPlaylistLevel(float level) {
  // Clamping alone would let NaN through; a level that is not finite counts as full.
  playlistLevel_ = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 1.0f;
}
void SoundManager::SetParentsMusicVolume(float volume) {
  AudioSystem::Get().SetBusVolume(AudioBus::Music, volume);
}
float SoundManager::parentsMusicVolume() { return AudioSystem::Get().BusVolume(AudioBus::Music); }

bool SoundManager::IsMusicPlaying() const { return music_.id && AudioSystem::Get().IsSounding(music_.id); }
bool SoundManager::IsMusicAudible() const { return music_.id && AudioSystem::Get().IsAudible(music_.id); }

void SoundManager::SetVoicePriority(VoicePriority priority) {
  priority_ = std::move(priority);
  // The remembered spans were matched against the old prefixes. Speech still sounding that matches
  // the new ones is found again by DuckGain and TrackVoices.
  voices_.clear();
}

bool SoundManager::IsVoice(std::string_view path) const { return StartsWithAny(path, priority_.voices); }

bool SoundManager::IsDucked(std::string_view path) const {
  // A voice is never ducked, even when listed: it is what the duck makes room for.
  return !IsVoice(path) && StartsWithAny(path, priority_.ducked);
}

// Brings voices_ in line with what AudioSystem reports: gone or unheard voices are given an end
// and kept for the release, live ones are added or overwritten so that a changed start or end is
// followed.
void SoundManager::TrackVoices(double now) {
  if (priority_.voices.empty()) return;
  const auto live = AudioSystem::Get().Spans([this](const std::string& p) { return IsVoice(p); });
  for (auto it = voices_.begin(); it != voices_.end();) {
    const bool alive =
        std::any_of(live.begin(), live.end(), [&](const VoiceSpan& l) { return l.id == it->id && l.heard; });
    if (!alive) {
      // Stopped early, or never started: the duck ends where it went.
      if (now + kEpsilon < it->start) {
        it = voices_.erase(it);
        continue;
      }
      // The minimum keeps the first end found: later updates come with a larger `now` and must not
      // restart the release.
      it->end = std::min(it->end, now);
    }
    if (now > it->end + priority_.release) {
      it = voices_.erase(it);
      continue;
    }
    ++it;
  }
  for (const VoiceSpan& l : live) {
    if (!l.heard) continue;
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const VoiceSpan& v) { return v.id == l.id; });
    if (it == voices_.end()) {
      voices_.push_back(l);
    } else {
      *it = l;
    }
  }
}

// Depth runs from 0 (no duck) to 1 (full) and scales the decibels, not the gain. With the default
// settings and a voice from 2.0 to 3.0, depth is 0.5 at 1.975 and again at 3.15, which gives
// 10^(-5/20), about 0.56.
float SoundManager::DuckGain(double now) const {
  if (priority_.voices.empty() || priority_.duckDb >= 0) return 1;
  // The deepest duck of any voice: remembered ones, and those started since the last update.
  auto depth = [&](const VoiceSpan& v) {
    const double attack = std::max(0.0f, priority_.attack);
    const double release = std::max(0.0f, priority_.release);
    if (now + kEpsilon < v.start - attack) return 0.0;
    if (now < v.start) return attack > 0 ? (now - (v.start - attack)) / attack : 1.0;
    if (now < v.end) return 1.0;
    if (release <= 0 || now >= v.end + release) return 0.0;
    return 1.0 - (now - v.end) / release;
  };
  double deepest = 0;
  for (const VoiceSpan& v : voices_) deepest = std::max(deepest, depth(v));
  // At full depth nothing can duck deeper, so the query for voices started since the last update
  // is left out.
  if (deepest < 1) {
    for (const VoiceSpan& v : AudioSystem::Get().Spans([this](const std::string& p) { return IsVoice(p); }))
      if (v.heard) deepest = std::max(deepest, depth(v));
  }
  return static_cast<float>(std::pow(10.0, priority_.duckDb * std::clamp(deepest, 0.0, 1.0) / 20.0));
}

void SoundManager::Update(double now) {
  TrackVoices(now);
  AudioSystem& audio = AudioSystem::Get();
  effects_.erase(
      std::remove_if(effects_.begin(), effects_.end(), [&](VoiceId id) { return !audio.IsSounding(id); }),
      effects_.end());
  for (auto& f : fading_) {
    if (now + kEpsilon >= f.fade->outEnd) audio.Stop(f.id);
  }
  fading_.erase(std::remove_if(fading_.begin(), fading_.end(),
                               [&](const MusicVoice& f) { return !audio.IsSounding(f.id); }),
                fading_.end());
  if (!music_.id || track_ < 0) return;
  // The next track comes in while the current one fades out over its last moments.
  const double overlap = std::min(static_cast<double>(crossDuration_), trackLength_ / 2);
  // The overlap is at most half the track, so a short one is not fading out before it has faded
  // in: a cross-fade of 2 s on a 3 s track becomes 1.5 s.
  if (now + kEpsilon >= trackStart_ + trackLength_ - overlap) {
    const double end = trackStart_ + trackLength_;
    // Fades over the time really left, so after a late frame the old track still reaches silence
    // at its end; past the end it is stopped at once.
    FadeOutCurrent(now, end - now);
    StartTrack(track_ + 1, now, overlap);
  }
}

// Sets everyFrame but does not clear it, so a caller's earlier true survives. The time is the one
// Update tests for, and is infinite for a track that loops on its own.
std::optional<double> SoundManager::NextDue(double now, bool& everyFrame) const {
  // Volumes ramp on the game clock: a cross-fade or a duck needs every frame.
  if (!fading_.empty() || !voices_.empty() || (music_.fade && now < music_.fade->inEnd)) everyFrame = true;
  if (!music_.id || track_ < 0) return std::nullopt;
  const double overlap = std::min(static_cast<double>(crossDuration_), trackLength_ / 2);
  return trackStart_ + trackLength_ - overlap;
}

// The music bus volume is held by AudioSystem and keeps its value here.
void SoundManager::Reset() {
  StopAll();
  voices_.clear();
  playlists_.clear();
  crossDuration_ = 0;
  playlistLevel_ = 1;
  musicMuted_ = false;
}

}  // namespace engine
