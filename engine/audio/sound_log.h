#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Why a played sound was not heard.
enum class SoundSilence {
  None,        // audible
  Muted,       // its source or the music is muted
  Disabled,    // its source is disabled or on an inactive object
  ZeroVolume,  // volume 0
  LoadFailed,  // the clip is missing or cannot be decoded
};

enum class SoundKind {
  Effect,  // one-shot of the sound manager
  Source,  // an AudioSource on a scene object
  Music,   // a playlist track of the sound manager
};

struct SoundLogEntry {
  std::string path;  // resource path of the clip
  double time = 0;   // game time at which it started
  unsigned long long frame = 0;
  bool audible = false;
  SoundSilence silence = SoundSilence::None;
  SoundKind kind = SoundKind::Effect;
  float volume = 0;    // effective volume at the start
  std::string source;  // name of the source's object; empty for the sound manager
};

// The effective volume (volume x fade x duck, 0 when muted) of a sounding voice:
// one entry when it starts and one whenever it changes audibly.
struct SoundLevelEntry {
  std::string path;
  SoundKind kind = SoundKind::Effect;
  double time = 0;
  float volume = 0;
  std::string source;
};

// Every sound the game started, in order, for tests and scripted runs.
class SoundLog {
 public:
  static const std::vector<SoundLogEntry>& Entries();
  static void Clear();
  static void Add(SoundLogEntry entry);
  // How loud each sounding voice is over time; cleared with the entries.
  static const std::vector<SoundLevelEntry>& Levels();
  static void AddLevel(SoundLevelEntry entry);
  // The effective volume of the latest voice of `path` at game time `time`, from
  // the level entries; nullopt when none of it was sounding by then.
  static std::optional<float> LevelAt(const std::string& path, double time);
  // "Sounds/star t=1.250 effect audible" and the like.
  static std::string Describe(const SoundLogEntry& entry);
  static const char* SilenceName(SoundSilence silence);
  static const char* KindName(SoundKind kind);
};

}  // namespace engine
