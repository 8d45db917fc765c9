#pragma once

// The game's music and effects as note data, written as Standard MIDI Files for
// a General MIDI synthesiser to play. Every score is a pure function of its
// name, so a build always writes the same bytes.

#include <optional>
#include <string>
#include <vector>

namespace sounds {

inline constexpr int kSampleRate = 44100;
inline constexpr int kTicksPerBeat = 480;

struct Note {
  int tick = 0;
  int length = 0;  // ticks
  int channel = 0;
  int key = 60;
  int velocity = 90;
};

struct Instrument {
  int channel = 0;
  int program = 0;  // General MIDI program, 0-based; ignored on the drum channel 9
  int volume = 100;
  int pan = 64;
  int reverb = 40;
};

struct Score {
  std::string name;    // "music_home", "found"
  bool music = false;  // a loop; otherwise a one-shot effect
  int microsPerBeat = 500000;
  std::vector<Instrument> instruments;
  std::vector<Note> notes;  // one pass of the music, or the whole effect
  int loopTicks = 0;        // music: length of one pass
  int sections = 0;         // music: distinct sections in a pass
};

const std::vector<std::string>& ScoreNames();
std::optional<Score> Compose(const std::string& name);

// Seconds of one pass of a music score.
double LoopSeconds(const Score& score);
// Frames of one pass at kSampleRate.
long LoopFrames(const Score& score);

// A format 0 MIDI file. Music is written twice in a row plus a little silence:
// the second pass, cut out after rendering, begins with the first one's ringing
// tails, so it loops without a seam.
std::string WriteMidi(const Score& score);

}  // namespace sounds
