#pragma once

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

// Every sound the game started, in order, for tests and scripted runs.
class SoundLog {
 public:
  static const std::vector<SoundLogEntry>& Entries();
  static void Clear();
  static void Add(SoundLogEntry entry);
  // "Sounds/star t=1.250 effect audible" and the like.
  static std::string Describe(const SoundLogEntry& entry);
  static const char* SilenceName(SoundSilence silence);
  static const char* KindName(SoundKind kind);
};

}  // namespace engine
