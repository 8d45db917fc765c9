/*
 * Turns a sound name into mono float samples and can store them as a 16-bit WAV. Render finds the
 * name in the table held by Entries, calls that entry's function and scales the result to a common
 * peak. Effects start from a silent buffer and either mix notes into it or compute each sample
 * directly; the music entries pass a Song to Music, which layers pads, bass and a random-walk
 * melody. Note adds to the buffer instead of overwriting it, so overlapping notes mix and the
 * gains only set the balance within one sound.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "tools/art/kit.h"

namespace sounds {
namespace {

constexpr double kTwoPi = 2 * M_PI;

// Equal temperament around A4: note 69 is 440 Hz and each 12 notes double it, so 60 gives about
// 261.6 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A new voice needs a case in both switches of Note: one for its tail, one for its envelope and
// waveform. Without the second, env and s stay 0 and the note is silent.
enum class Voice { kBell, kMarimba, kPluck, kPad, kBass, kSoftSine };

// Adds one note to the buffer; with `wrap` the tail continues at the start, so a
// loop rendered this way plays on without a seam.
void Note(Samples& out, double start, double duration, double note, double gain, Voice voice,
          bool wrap = false) {
  const double f = Midi(note);
  const int begin = static_cast<int>(start * kSampleRate);
  // Seconds rendered beyond the nominal duration, so the decay fades out before the loop stops. A
  // pad's release, for instance, is down to exp(-4.2), about 1.5%, after its 0.6 s.
  double tail = 0;
  switch (voice) {
    case Voice::kBell:
      tail = 1.6;
      break;
    case Voice::kMarimba:
      tail = 0.5;
      break;
    case Voice::kPluck:
      tail = 0.7;
      break;
    case Voice::kPad:
      tail = 0.6;
      break;
    case Voice::kBass:
      tail = 0.25;
      break;
    case Voice::kSoftSine:
      tail = 0.2;
      break;
  }
  const int length = static_cast<int>((duration + tail) * kSampleRate);
  const int size = static_cast<int>(out.size());
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double env = 0, s = 0;
    const double p = kTwoPi * f * t;
    switch (voice) {
      case Voice::kBell:
        // Bell, marimba and pluck decay from the moment they are struck, so duration only moves
        // the point where rendering stops. The short linear attack avoids a click at the start.
        env = std::min(1.0, t / 0.004) * std::exp(-t * 3.2);
        s = std::sin(p) + 0.35 * std::sin(2.0 * p) * std::exp(-t * 6) +
            0.18 * std::sin(3.01 * p) * std::exp(-t * 9);
        break;
      case Voice::kMarimba:
        env = std::min(1.0, t / 0.003) * std::exp(-t * 9);
        s = std::sin(p) + 0.25 * std::sin(4.0 * p) * std::exp(-t * 30);
        break;
      case Voice::kPluck:
        env = std::min(1.0, t / 0.005) * std::exp(-t * 5.5);
        s = std::sin(p) + 0.4 * std::sin(2 * p) * std::exp(-t * 8) +
            0.2 * std::sin(3 * p) * std::exp(-t * 12);
        break;
      case Voice::kPad: {
        const double a = std::min(1.0, t / 0.35);
        // Pad, bass and soft sine hold until duration has passed and only then decay, so for these
        // voices duration is the audible length.
        const double r = t > duration ? std::exp(-(t - duration) * 7) : 1.0;
        env = a * r;
        s = std::sin(p) + 0.3 * std::sin(2 * p + 0.3 * std::sin(kTwoPi * 0.5 * t)) + 0.1 * std::sin(3 * p);
        break;
      }
      case Voice::kBass: {
        const double r = t > duration ? std::exp(-(t - duration) * 25) : 1.0;
        env = std::min(1.0, t / 0.01) * r * (0.7 + 0.3 * std::exp(-t * 4));
        s = std::sin(p) + 0.2 * std::sin(2 * p);
        break;
      }
      case Voice::kSoftSine: {
        const double r = t > duration ? std::exp(-(t - duration) * 30) : 1.0;
        env = std::min(1.0, t / 0.02) * r;
        s = std::sin(p);
        break;
      }
    }
    int idx = begin + i;
    if (idx >= size) {
      // This leaves the sample loop, since the switch is already closed: a one-shot effect simply
      // loses whatever runs past its buffer.
      if (!wrap) break;
      idx %= size;
    }
    out[idx] += static_cast<float>(gain * env * s);
  }
}

// Scales up as well as down to reach the peak. An empty or silent buffer returns early, which
// avoids dividing by zero.
void Normalise(Samples& s, double peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::abs(v));
  if (top <= 0) return;
  const float k = static_cast<float>(peak / top);
  for (float& v : s) v *= k;
}

Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kSampleRate), 0.0f); }

Samples Star() {
  Samples s = Silence(1.3);
  const double notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) Note(s, i * 0.07, 0.1, notes[i], 0.5, Voice::kBell);
  // Continues the 0.07 s spacing of the run as its fifth note, at half the gain.
  Note(s, 0.28, 0.3, 100, 0.25, Voice::kBell);
  return s;
}

Samples Found() {
  Samples s = Silence(1.0);
  Note(s, 0.0, 0.1, 79, 0.6, Voice::kBell);
  Note(s, 0.11, 0.2, 84, 0.7, Voice::kBell);
  Note(s, 0.11, 0.2, 88, 0.3, Voice::kBell);
  return s;
}

Samples Wrong() {
  // Two soft, low "boop"s: a gentle "not here", nothing that scolds.
  Samples s = Silence(0.55);
  Note(s, 0.0, 0.12, 64, 0.5, Voice::kSoftSine);
  Note(s, 0.18, 0.18, 60, 0.5, Voice::kSoftSine);
  return s;
}

Samples Click() {
  Samples s = Silence(0.09);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // No attack ramp is needed because both sines start at zero.
    s[i] = static_cast<float>(std::exp(-t * 90) *
                              (std::sin(kTwoPi * 1400 * t) + 0.4 * std::sin(kTwoPi * 2900 * t)));
  }
  return s;
}

Samples Pop() {
  Samples s = Silence(0.25);
  art::Rng rng(11);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double f = 150 + 650 * std::exp(-t * 40);
    // The pitch falls from 800 Hz towards 150 Hz, so phase is accumulated sample by sample; sin(2
    // pi f t) with a changing f would not follow that glide.
    phase += kTwoPi * f / kSampleRate;
    const double noise = rng.Uniform(-1, 1) * std::exp(-t * 60);
    s[i] = static_cast<float>(std::min(1.0, t / 0.002) *
                              (0.8 * std::sin(phase) * std::exp(-t * 22) + 0.5 * noise));
  }
  return s;
}

Samples Award() {
  Samples s = Silence(2.8);
  const double run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Note(s, i * 0.13, 0.12, run[i], 0.45, Voice::kPluck);
  // The chord, bell and bass enter together at 0.55 s, after the last run note at 0.39 s.
  for (double n : {72.0, 76.0, 79.0, 84.0}) Note(s, 0.55, 1.2, n, 0.25, Voice::kPad);
  Note(s, 0.55, 0.3, 88, 0.4, Voice::kBell);
  Note(s, 0.55, 1.0, 48, 0.35, Voice::kBass);
  return s;
}

Samples Sparkle() {
  Samples s = Silence(1.4);
  art::Rng rng(5);
  const double scale[] = {84, 86, 88, 91, 93, 96, 98, 100};
  // The jitter of up to 0.02 s is below the 0.075 s spacing, so notes keep their order.
  for (int i = 0; i < 9; ++i)
    Note(s, i * 0.075 + rng.Uniform(0, 0.02), 0.05, scale[rng.Int(0, 7)], 0.3, Voice::kBell);
  return s;
}

// Filled by position in the Music* functions, so reordering fields means changing every one of
// those lists.
struct Song {
  double bpm;
  int key;                               // MIDI note of the tonic
  std::vector<std::vector<int>> chords;  // per bar, scale degrees of the chord root
  Voice lead;
  double density;  // chance of a melody note per eighth
  uint64_t seed;
};

// Scale degree (0 = tonic) to semitones in a major scale.
int Degree(int d) {
  static const int major[] = {0, 2, 4, 5, 7, 9, 11};
  // Rounds the octave down for negative degrees too, to match the non-negative remainder below.
  // Degree -1 gives octave -1 and major[6], so -12 + 11 = -1; degree 9 gives 12 + 4 = 16.
  const int octave = (d >= 0) ? d / 7 : -((-d + 6) / 7);
  return octave * 12 + major[((d % 7) + 7) % 7];
}

Samples Music(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const int bars = static_cast<int>(song.chords.size());
  // Exactly the bars' length with no room for tails, because each note below wraps its tail round
  // to the start.
  Samples s = Silence(bars * 4 * beat);
  art::Rng rng(song.seed);
  int melody = 4;  // scale degree of the last melody note
  for (int bar = 0; bar < bars; ++bar) {
    // Only the first degree of each bar is read, so every inner list needs at least one entry.
    const int root = song.chords[bar][0];
    const double t0 = bar * 4 * beat;
    for (int k : {0, 2, 4})
      Note(s, t0, 4 * beat * 0.95, song.key - 12 + Degree(root + k), 0.09, Voice::kPad, true);
    Note(s, t0, beat * 0.9, song.key - 24 + Degree(root), 0.22, Voice::kBass, true);
    Note(s, t0 + 2 * beat, beat * 0.9, song.key - 24 + Degree(root + 4), 0.18, Voice::kBass, true);
    for (int eighth = 0; eighth < 8; ++eighth) {
      const bool strong = eighth % 2 == 0;
      // Off-beats get 0.4 of the density: 0.8 becomes 0.32. A rest skips the step draw and leaves
      // melody unchanged, so adding or moving a draw changes the rest of the tune.
      if (!rng.Chance(strong ? song.density : song.density * 0.4)) continue;
      // Small steps, landing on chord tones on the strong beats.
      int next = melody + rng.Int(-2, 2);
      if (strong) {
        const int chordTones[] = {root, root + 2, root + 4, root + 7};
        int best = chordTones[0];
        for (int c : chordTones) {
          // The strict comparison lets the earlier tone win a tie: with root 0 and next 3, degrees
          // 2 and 4 are equally near and 2 is kept.
          if (std::abs(c - next) < std::abs(best - next)) best = c;
        }
        next = best;
      }
      // Limits the lead to between the tonic and 19 semitones above it. Storing the clamped value
      // makes the next step start from the note actually played.
      next = std::clamp(next, 0, 11);
      melody = next;
      Note(s, t0 + eighth * beat / 2, beat * 0.45, song.key + Degree(next), 0.2, song.lead, true);
    }
  }
  return s;
}

}  // namespace

namespace {

struct Entry {
  std::string name;
  Samples (*render)();
};

// I V vi IV and friends: bright, simple, and they loop back to the start.
Samples MusicHome() {
  return Music({108, 72, {{0}, {4}, {5}, {3}, {0}, {4}, {3}, {4}}, Voice::kMarimba, 0.8, 21});
}
Samples MusicMap() {
  return Music({100, 67, {{0}, {3}, {4}, {0}, {5}, {3}, {1}, {4}}, Voice::kPluck, 0.7, 34});
}
// The level tune is the sparsest: it plays while a child looks closely.
Samples MusicLevel() {
  return Music({84, 65, {{0}, {5}, {3}, {4}, {0}, {5}, {1}, {4}}, Voice::kBell, 0.45, 55});
}
// With a pad lead, each melody note lasts about 0.355 s at this tempo, just past the pad's 0.35 s
// attack; a faster tempo would keep it from reaching full level.
Samples MusicSettings() {
  return Music({76, 62, {{0}, {3}, {0}, {4}, {5}, {3}, {1}, {4}}, Voice::kPad, 0.35, 89});
}

// The single list of sounds: a new one needs only a function and a row here, and SoundNames
// reports them in this order.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {{"star", Star},
                                             {"found", Found},
                                             {"wrong", Wrong},
                                             {"btnClick", Click},
                                             {"pop", Pop},
                                             {"award", Award},
                                             {"sparkle", Sparkle},
                                             {"music_home", MusicHome},
                                             {"music_map", MusicMap},
                                             {"music_level", MusicLevel},
                                             {"music_settings", MusicSettings}};
  return entries;
}

}  // namespace

const std::vector<std::string>& SoundNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.name);
    return out;
  }();
  return names;
}

std::optional<Samples> Render(const std::string& name) {
  for (const Entry& e : Entries()) {
    if (e.name != name) continue;
    Samples s = e.render();
    Normalise(s, 0.89);
    return s;
  }
  return std::nullopt;
}

// Returns an error message on failure and nullopt on success, the reverse of Render, where nullopt
// means failure.
std::optional<std::string> WriteWav(const std::string& path, const Samples& samples) {
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8
  // for the data header, then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  // PCM format, then one channel; the byte rate and block size below follow from 2 bytes per mono
  // sample.
  u16(1);
  u16(1);
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float v : samples) {
    // Clamping first keeps the rounded value within int16_t, so an overshoot flattens at 32767
    // instead of wrapping to the opposite sign.
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
  }
  // The stream's error state persists, so a failed open is reported here as well.
  if (!out) return "cannot write " + path;
  return std::nullopt;
}

}  // namespace sounds
