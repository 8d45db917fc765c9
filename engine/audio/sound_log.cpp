/*
 * Keeps two in-memory lists, sound starts and volume levels, and turns a start into a line of
 * text. Add writes that line to the debug log before storing the entry, while AddLevel only
 * stores. Both lists grow until Clear empties them together.
 */
#include "engine/audio/sound_log.h"

#include <cstdio>

#include "engine/core/log.h"

namespace engine {
namespace {

std::vector<SoundLogEntry>& Store() {
  static std::vector<SoundLogEntry> entries;
  return entries;
}

std::vector<SoundLevelEntry>& LevelStore() {
  static std::vector<SoundLevelEntry> levels;
  return levels;
}

}  // namespace

const std::vector<SoundLogEntry>& SoundLog::Entries() { return Store(); }

void SoundLog::Clear() {
  Store().clear();
  LevelStore().clear();
}

const std::vector<SoundLevelEntry>& SoundLog::Levels() { return LevelStore(); }

void SoundLog::AddLevel(SoundLevelEntry entry) { LevelStore().push_back(std::move(entry)); }

// Gives the last level stored for the path at or before the time: with 0.5 at t=1 and 0.8 at t=2,
// time 1.5 gives 0.5 and time 0.9 gives nullopt.
std::optional<float> SoundLog::LevelAt(const std::string& path, double time) {
  std::optional<float> out;
  for (const auto& l : LevelStore()) {
    // Stopping at the first later entry relies on levels being added in time order; the 1e-9
    // absorbs rounding when both times are meant to be equal.
    if (l.time > time + 1e-9) break;
    if (l.path == path) out = l.volume;
  }
  return out;
}

void SoundLog::Add(SoundLogEntry entry) {
  // Described first, because the push moves the entry's strings away.
  Log::Debug("sound: " + Describe(entry));
  Store().push_back(std::move(entry));
}

std::string SoundLog::Describe(const SoundLogEntry& e) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", e.time);
  std::string text = e.path + " t=" + time + " " + KindName(e.kind);
  if (!e.source.empty()) text += " on \"" + e.source + "\"";
  text += e.audible ? " audible" : std::string(" silent (") + SilenceName(e.silence) + ")";
  return text;
}

const char* SoundLog::SilenceName(SoundSilence silence) {
  switch (silence) {
    case SoundSilence::None:
      return "none";
    case SoundSilence::Muted:
      return "muted";
    case SoundSilence::Disabled:
      return "disabled";
    case SoundSilence::ZeroVolume:
      return "zero volume";
    case SoundSilence::LoadFailed:
      return "failed to load";
  }
  return "";
}

const char* SoundLog::KindName(SoundKind kind) {
  switch (kind) {
    case SoundKind::Effect:
      return "effect";
    case SoundKind::Source:
      return "source";
    case SoundKind::Music:
      return "music";
  }
  return "";
}

}  // namespace engine
