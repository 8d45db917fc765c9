#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/audio_clip.h"

namespace engine {

// A sound started by the sound manager; empty when nothing started.
class SoundHandle {
 public:
  SoundHandle() = default;
  explicit SoundHandle(VoiceId id) : id_(id) {}
  bool valid() const { return id_ != 0; }
  bool playing() const;
  void Stop() const;
  VoiceId id() const { return id_; }

 private:
  VoiceId id_ = 0;
};

// Music tracks of one scene, played one after another, the first again after
// the last.
struct Playlist {
  std::string sceneName;
  std::vector<AudioClipRef> tracks;
};

// Speech over everything else: while a voice clip sounds, the music and the
// effects listed in `ducked` are turned down by `duckDb`, and come back over
// `release` seconds after it ends. Paths match by prefix.
struct VoicePriority {
  std::vector<std::string> voices;  // "Sounds/MA/", ...
  std::vector<std::string> ducked;  // "Sounds/award", ...
  float duckDb = -10;
  float attack = 0.05f;  // a scheduled voice starts the duck this much before it
  float release = 0.3f;
};

// One-shot effects and per-scene music. Lives in static storage, so what it
// plays goes on across scene loads.
class SoundManager {
 public:
  static SoundManager& Get();

  SoundHandle PlaySound(const AudioClipRef& clip, float volume = 1, float delay = 0, float pitch = 1);
  SoundHandle PlaySound(std::string_view path, float volume = 1, float delay = 0, float pitch = 1);

  // Replaces a playlist registered under the same scene name.
  void RegisterPlaylist(Playlist playlist);
  bool HasPlaylist(std::string_view sceneName) const;
  // Plays from the first track, cross-fading from whatever music plays; false
  // (with a log line) when the scene has no playlist with tracks.
  bool PlayPlaylist(std::string_view sceneName);
  void StopMusic();

  void SetCrossDuration(float seconds);
  float crossDuration() const { return crossDuration_; }
  void MuteMusic();
  void UnmuteMusic();
  bool musicMuted() const { return musicMuted_; }
  // The scene's own level for its playlist (its music component's
  // `volumeMusic`), a mix setting under the one music volume a person sets:
  // the parents' slider, SetParentsMusicVolume.
  void SetPlaylistLevel(float level);
  float playlistLevel() const { return playlistLevel_; }
  // The parents' music slider, 0..1: every music voice, the playlists' and the
  // audio sources' alike, is scaled by it at once.
  static void SetParentsMusicVolume(float volume);
  static float parentsMusicVolume();

  // Kept across Reset: the game sets it once, like its types.
  void SetVoicePriority(VoicePriority priority);
  const VoicePriority& voicePriority() const { return priority_; }
  bool IsVoice(std::string_view path) const;
  // What the music and ducked effects are scaled by at game time `now`: 1 with
  // no voice about, 10^(duckDb/20) while one sounds, ramps in between.
  float DuckGain(double now) const;

  // Music at once and every effect.
  void StopAll();

  bool IsMusicPlaying() const;
  bool IsMusicAudible() const;
  const std::string& currentPlaylist() const { return current_; }
  int currentTrack() const { return track_; }

  void Update(double now);
  // When the music next needs a frame (the next track's start); everyFrame
  // is set while a fade or a duck ramps.
  std::optional<double> NextDue(double now, bool& everyFrame) const;
  // Forgets playlists, settings and what plays; for the end of a run.
  void Reset();

 private:
  struct Fade {
    double inStart = 0, inEnd = 0;
    double outStart = 1e300, outEnd = 1e300;
    double Factor(double now) const;
  };
  struct MusicVoice {
    VoiceId id = 0;
    std::shared_ptr<Fade> fade;
  };

  // Starts track index (and the ones after it when it cannot load), fading in over `fadeIn`.
  bool StartTrack(int index, double now, double fadeIn);
  void FadeOutCurrent(double now, double seconds);
  const Playlist* Find(std::string_view sceneName) const;
  bool IsDucked(std::string_view path) const;
  void TrackVoices(double now);

  std::vector<Playlist> playlists_;
  std::vector<VoiceId> effects_;
  std::vector<MusicVoice> fading_;
  MusicVoice music_;
  double trackStart_ = 0;
  double trackLength_ = 0;
  std::string current_;
  int track_ = -1;
  float crossDuration_ = 0;
  float playlistLevel_ = 1;
  bool musicMuted_ = false;
  VoicePriority priority_;
  // Voices seen sounding, kept past their end for the release.
  std::vector<VoiceSpan> voices_;
};

}  // namespace engine
