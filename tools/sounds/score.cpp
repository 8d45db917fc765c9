#include "tools/sounds/score.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace sounds {
namespace {

constexpr int kDrums = 9;
constexpr int kBeat = kTicksPerBeat;

// General MIDI programs (0-based) and drum keys used here.
namespace gm {
constexpr int kPiano = 0, kCelesta = 8, kGlockenspiel = 9, kVibraphone = 11, kMarimba = 12, kXylophone = 13,
              kNylonGuitar = 24, kSteelGuitar = 25, kAcousticBass = 32, kFingerBass = 33, kFretless = 35,
              kPizzicato = 45, kHarp = 46, kTimpani = 47, kStrings = 48, kTrumpet = 56, kTuba = 58,
              kBrass = 61, kClarinet = 71, kFlute = 73, kOcarina = 79, kWarmPad = 89;
constexpr int kKick = 36, kSideStick = 37, kClap = 39, kClosedHat = 42, kTambourine = 54, kCabasa = 69,
              kShaker = 70, kClaves = 75, kHiWood = 76, kLowWood = 77, kTriangle = 81;
}  // namespace gm

// Major scale degree (0 = tonic, may be negative or past 6) to semitones.
int Degree(int d) {
  static const int major[] = {0, 2, 4, 5, 7, 9, 11};
  const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
  return octave * 12 + major[((d % 7) + 7) % 7];
}

// One note of a melodic figure: where in the bar, how long (beats), and its
// distance in scale steps from the chord tone the figure is anchored on.
struct Step {
  double beat;
  double length;
  int step;
};
using Figure = std::vector<Step>;

enum class Comp { kPulse, kOffbeat, kArpeggio, kPad };
enum class Bass { kRootFifth, kWalk, kLong };
enum class Groove { kPop, kLight, kBrush, kNone };
// How the drums lead from the last bar of a pass back to the first.
enum class Fill { kTambourine, kWoodblocks, kShakerSwell, kTriangle, kCabasaTaps };

struct Section {
  std::vector<int> chords;  // chord root per bar, as a scale degree
  Figure call, answer;      // alternate bars
  int melody;               // channel of the lead in this section
  Comp comp;
  Bass bass;
  Groove groove;
};

struct Song {
  const char* name;
  int tempo;                            // microseconds per beat
  int key;                              // MIDI key of the tonic, the lead's octave
  std::vector<Instrument> instruments;  // channels: 0, 3 leads; 1 chords; 2 bass; 9 drums
  std::vector<Section> sections;
  std::vector<int> form;  // indices into sections
  int leadVelocity;
  int turnaroundLift;        // the lead's extra velocity in the last bar, to meet the first bar's level
  const Figure* turnaround;  // the lead's last bar of a pass: each tune ends its own way
  Fill fill;
};

// Phrases end on a held chord tone and a step that leads back into the next bar.
const Figure kCadence = {{0, 3, 0}, {3, 1, 1}};
// The last bar of a pass keeps moving, so the loop goes round at an even level;
// each tune has its own, so no two end alike.
const Figure kRunUp = {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 0.5, 1}, {3.5, 0.5, 0}};
const Figure kSkipDown = {{0, 0.5, 4}, {0.5, 0.5, 2}, {1, 1, 0}, {2, 0.5, 1}, {2.5, 0.5, 2}, {3, 1, 1}};
const Figure kTurnLow = {{0, 1.5, 0}, {1.5, 0.5, -1}, {2, 1, -2}, {3, 1, -1}};
const Figure kBellsUp = {{0, 2, 2}, {2, 0.67, 3}, {2.67, 0.67, 4}, {3.33, 0.67, 3}};
const Figure kSwayBack = {{0, 1, 1}, {1, 0.5, 0}, {1.5, 0.5, -1}, {2, 1.5, 0}, {3.5, 0.5, 2}};

struct Writer {
  std::vector<Note>& notes;
  void Add(double beat, double length, int channel, int key, int velocity) {
    Note n;
    n.tick = static_cast<int>(std::lround(beat * kBeat));
    n.length = std::max(1, static_cast<int>(std::lround(length * kBeat)));
    n.channel = channel;
    n.key = std::clamp(key, 0, 127);
    n.velocity = std::clamp(velocity, 1, 127);
    notes.push_back(n);
  }
};

// `fill`: the last bar of a pass, which leads back to the first.
void FillBar(Writer& w, Fill f, double t) {
  switch (f) {
    case Fill::kTambourine:
      for (int e = 0; e < 8; ++e) w.Add(t + e * 0.5, 0.25, kDrums, gm::kTambourine, 48 + 2 * e);
      break;
    case Fill::kWoodblocks:
      for (int e = 0; e < 6; ++e)
        w.Add(t + 1 + e * 0.5, 0.25, kDrums, e % 2 ? gm::kLowWood : gm::kHiWood, 44 + 3 * e);
      break;
    case Fill::kShakerSwell:
      for (int e = 0; e < 16; ++e) w.Add(t + e * 0.25, 0.2, kDrums, gm::kShaker, 30 + 2 * e);
      break;
    case Fill::kTriangle:
      w.Add(t + 2, 2, kDrums, gm::kTriangle, 40);
      w.Add(t + 3.5, 0.5, kDrums, gm::kTriangle, 34);
      break;
    case Fill::kCabasaTaps:
      for (int e = 0; e < 4; ++e) w.Add(t + 2 + e * 0.5, 0.25, kDrums, gm::kCabasa, 36 + 4 * e);
      w.Add(t + 3.5, 0.5, kDrums, gm::kClaves, 40);
      break;
  }
}

void Drums(Writer& w, Groove g, double t, int bar, bool fill, Fill how) {
  if (fill) FillBar(w, how, t);
  switch (g) {
    case Groove::kPop:
      for (int e = 0; e < 8; ++e) w.Add(t + e * 0.5, 0.25, kDrums, gm::kClosedHat, e % 2 ? 38 : 52);
      w.Add(t, 0.5, kDrums, gm::kKick, 78);
      w.Add(t + 2, 0.5, kDrums, gm::kKick, 70);
      w.Add(t + 2.5, 0.5, kDrums, gm::kKick, 50);
      w.Add(t + 1, 0.5, kDrums, gm::kClap, 52);
      w.Add(t + 3, 0.5, kDrums, gm::kClap, 52);
      if (bar % 4 == 3) w.Add(t + 3.5, 0.5, kDrums, gm::kTambourine, 50);
      break;
    case Groove::kLight:
      for (int e = 0; e < 8; ++e) w.Add(t + e * 0.5, 0.25, kDrums, gm::kShaker, e % 2 ? 40 : 56);
      w.Add(t, 0.5, kDrums, gm::kKick, 66);
      w.Add(t + 2, 0.5, kDrums, gm::kKick, 58);
      w.Add(t + 1, 0.25, kDrums, gm::kHiWood, 46);
      w.Add(t + 3, 0.25, kDrums, gm::kLowWood, 46);
      break;
    case Groove::kBrush:
      for (int b = 0; b < 4; ++b) w.Add(t + b, 0.5, kDrums, gm::kCabasa, b % 2 ? 34 : 42);
      w.Add(t, 0.5, kDrums, gm::kKick, 44);
      if (bar % 2 == 1) w.Add(t + 2, 0.5, kDrums, gm::kSideStick, 30);
      if (bar % 4 == 0) w.Add(t, 2, kDrums, gm::kTriangle, 30);
      break;
    case Groove::kNone:
      break;
  }
}

void Chords(Writer& w, Comp c, double t, int key, int root) {
  const int base = key - 12;
  const int tones[] = {Degree(root), Degree(root + 2), Degree(root + 4)};
  switch (c) {
    case Comp::kPulse:
      for (double b : {0.0, 2.0})
        for (int s : tones) w.Add(t + b, 1.9, 1, base + s, b == 0 ? 58 : 50);
      break;
    case Comp::kOffbeat:
      for (int e = 0; e < 4; ++e)
        for (int s : tones) w.Add(t + e + 0.5, 0.4, 1, base + s, 44);
      break;
    case Comp::kArpeggio: {
      const int pattern[] = {0, 1, 2, 3, 2, 1, 0, 1};
      for (int e = 0; e < 8; ++e) {
        const int i = pattern[e];
        const int k = i == 3 ? base + tones[0] + 12 : base + tones[i];
        w.Add(t + e * 0.5, 1.0, 1, k, e == 0 ? 62 : 52);
      }
      break;
    }
    case Comp::kPad:
      for (int s : tones) w.Add(t, 4, 1, base + s, 52);
      break;
  }
}

void BassLine(Writer& w, Bass b, double t, int key, int root, int nextRoot) {
  const int base = key - 24;
  const int r = base + Degree(root);
  switch (b) {
    case Bass::kRootFifth:
      w.Add(t, 1.5, 2, r, 82);
      w.Add(t + 1.5, 0.5, 2, r, 60);
      w.Add(t + 2, 1.5, 2, base + Degree(root + 4) - 12, 74);
      w.Add(t + 3.5, 0.5, 2, base + Degree(root + 4) - 12, 56);
      break;
    case Bass::kWalk: {
      // Root, third, fifth, then a step into the next bar's root.
      const int next = base + Degree(nextRoot);
      const int approach = next + (next > r ? -1 : 1);
      w.Add(t, 0.9, 2, r, 80);
      w.Add(t + 1, 0.9, 2, base + Degree(root + 2), 66);
      w.Add(t + 2, 0.9, 2, base + Degree(root + 4), 70);
      w.Add(t + 3, 0.9, 2, approach, 62);
      break;
    }
    case Bass::kLong:
      w.Add(t, 2.9, 2, r, 70);
      w.Add(t + 3, 1, 2, base + Degree(root + 4) - 12, 52);
      break;
  }
}

// The chord tone of `root` nearest to `from` (both scale degrees).
int NearestChordTone(int root, int from) {
  int best = root;
  for (int octave = -14; octave <= 14; octave += 7)
    for (int k : {0, 2, 4}) {
      const int c = root + k + octave;
      if (std::abs(c - from) < std::abs(best - from)) best = c;
    }
  return best;
}

Score Build(const Song& song) {
  Score s;
  s.name = song.name;
  s.music = true;
  s.microsPerBeat = song.tempo;
  s.instruments = song.instruments;
  Writer w{s.notes};
  int bar = 0;
  int melody = 4;  // the lead starts around the fifth
  std::vector<int> used;
  for (size_t f = 0; f < song.form.size(); ++f) {
    const Section& sec = song.sections[static_cast<size_t>(song.form[f])];
    if (std::find(used.begin(), used.end(), song.form[f]) == used.end()) used.push_back(song.form[f]);
    const int bars = static_cast<int>(sec.chords.size());
    for (int i = 0; i < bars; ++i, ++bar) {
      const double t = bar * 4.0;
      const int root = sec.chords[static_cast<size_t>(i)];
      const Section& nextSec =
          song.sections[static_cast<size_t>(song.form[(f + (i + 1 == bars)) % song.form.size()])];
      const int nextRoot = i + 1 < bars ? sec.chords[static_cast<size_t>(i + 1)] : nextSec.chords[0];
      Chords(w, sec.comp, t, song.key, root);
      BassLine(w, sec.bass, t, song.key, root, nextRoot);
      const bool lastBar = i + 1 == bars;
      const bool lastOfPass = lastBar && f + 1 == song.form.size();
      Drums(w, sec.groove, t, bar, lastOfPass, song.fill);
      const Figure& fig = lastOfPass ? *song.turnaround
                          : lastBar  ? kCadence
                                     : (i % 2 == 0 ? sec.call : sec.answer);
      const int anchor = NearestChordTone(root, melody);
      for (const Step& st : fig) {
        int d = anchor + st.step;
        // Keep the lead within about an octave and a half above the tonic.
        while (d > 9) d -= 7;
        while (d < -1) d += 7;
        w.Add(t + st.beat, st.length * 0.92, sec.melody, song.key + Degree(d),
              song.leadVelocity - (st.beat == 0 ? 0 : 8) + (lastOfPass ? song.turnaroundLift : 0));
        melody = d;
      }
    }
  }
  s.loopTicks = bar * 4 * kBeat;
  s.sections = static_cast<int>(used.size());
  return s;
}

// Tempos of (very nearly) a whole number of FluidSynth's 64-frame blocks per
// beat at 44.1 kHz: the renderer steps in those blocks, so both passes fall on
// the same block boundaries and the cut-out second pass matches the first.
constexpr int Tempo(int blocks) {
  return static_cast<int>((blocks * 64LL * 1000000 + kSampleRate / 2) / kSampleRate);
}

const Figure kBrightCall = {{0, 1, 0}, {1, 0.5, 1}, {1.5, 0.5, 2}, {2, 1, 1}, {3, 1, 0}};
const Figure kBrightAnswer = {{0, 0.5, 2}, {0.5, 0.5, 1}, {1, 1, 0}, {2, 1.5, -1}, {3.5, 0.5, 0}};
const Figure kSkipCall = {{0, 1.5, 2}, {1.5, 0.5, 1}, {2, 0.5, 0}, {2.5, 0.5, 1}, {3, 1, 2}};
const Figure kSkipAnswer = {{0, 1, 4}, {1, 1, 2}, {2, 2, 0}};
const Figure kCalmCall = {{0, 2, 0}, {2, 1, 1}, {3, 1, 2}};
const Figure kCalmAnswer = {{0, 3, 1}, {3, 1, 0}};
const Figure kCalmRise = {{0, 1, 2}, {1, 1, 1}, {2, 2, 0}};
const Figure kCalmFall = {{0, 1.5, 4}, {1.5, 0.5, 3}, {2, 2, 2}};

Song Home() {
  return {"music_home",
          Tempo(375),  // about 110 bpm
          72,
          {{0, gm::kMarimba, 104, 54, 30},
           {3, gm::kFlute, 72, 74, 50},
           {1, gm::kPiano, 70, 70, 40},
           {2, gm::kFingerBass, 96, 64, 20},
           {kDrums, 0, 80, 64, 30}},
          {{{0, 4, 5, 3, 0, 4, 3, 4},
            kBrightCall,
            kBrightAnswer,
            0,
            Comp::kOffbeat,
            Bass::kRootFifth,
            Groove::kPop},
           {{3, 4, 2, 5, 3, 4, 1, 4}, kSkipCall, kSkipAnswer, 3, Comp::kPulse, Bass::kWalk, Groove::kPop}},
          {0, 0, 1, 0},
          96,
          10,
          &kRunUp,
          Fill::kTambourine};
}

Song Map() {
  return {
      "music_map",
      Tempo(400),  // about 103 bpm
      67,
      {{0, gm::kXylophone, 104, 50, 30},
       {3, gm::kOcarina, 64, 78, 50},
       {1, gm::kSteelGuitar, 76, 76, 40},
       {2, gm::kAcousticBass, 100, 64, 20},
       {kDrums, 0, 78, 64, 30}},
      {{{0, 3, 4, 0, 5, 3, 1, 4},
        kBrightCall,
        kSkipAnswer,
        0,
        Comp::kPulse,
        Bass::kRootFifth,
        Groove::kLight},
       {{3, 0, 3, 4, 5, 1, 4, 4}, kSkipCall, kBrightAnswer, 3, Comp::kOffbeat, Bass::kWalk, Groove::kLight}},
      {0, 1, 1, 0},
      92,
      14,
      &kSkipDown,
      Fill::kWoodblocks};
}

// The level tune stays out of the way while a child looks closely.
Song Level() {
  return {"music_level",
          Tempo(500),  // about 83 bpm
          65,
          {{0, gm::kVibraphone, 84, 56, 50},
           {3, gm::kClarinet, 74, 72, 50},
           {1, gm::kWarmPad, 66, 64, 50},
           {2, gm::kAcousticBass, 88, 64, 30},
           {kDrums, 0, 64, 64, 30}},
          {{{0, 5, 3, 4, 0, 5, 1, 4}, kCalmCall, kCalmAnswer, 0, Comp::kPad, Bass::kLong, Groove::kBrush},
           {{3, 0, 3, 4, 2, 5, 1, 4}, kCalmRise, kCalmFall, 3, Comp::kPad, Bass::kLong, Groove::kBrush}},
          {0, 1, 0},
          80,
          0,
          &kTurnLow,
          Fill::kCabasaTaps};
}

Song Settings() {
  return {"music_settings",
          Tempo(525),  // about 79 bpm
          74,
          {{0, gm::kFlute, 86, 60, 50},
           {3, gm::kCelesta, 112, 70, 50},
           {1, gm::kHarp, 84, 64, 50},
           {2, gm::kFretless, 84, 64, 30},
           {kDrums, 0, 50, 64, 30}},
          {{{0, 3, 4, 0, 5, 1, 4, 4}, kCalmCall, kCalmAnswer, 0, Comp::kArpeggio, Bass::kLong, Groove::kNone},
           {{3, 4, 2, 5, 3, 1, 4, 4}, kCalmFall, kCalmRise, 3, Comp::kArpeggio, Bass::kLong, Groove::kBrush}},
          {0, 1, 0},
          82,
          0,
          &kBellsUp,
          Fill::kTriangle};
}

// For the grown-ups' pages: warm, unhurried, a little more harmony.
Song Parents() {
  return {
      "music_parents",
      Tempo(450),  // about 92 bpm
      70,
      {{0, gm::kPiano, 92, 60, 40},
       {3, gm::kNylonGuitar, 96, 70, 40},
       {1, gm::kStrings, 62, 64, 60},
       {2, gm::kAcousticBass, 92, 64, 30},
       {kDrums, 0, 60, 64, 30}},
      {{{0, 5, 1, 4, 0, 5, 3, 4}, kCalmCall, kBrightAnswer, 0, Comp::kPad, Bass::kRootFifth, Groove::kBrush},
       {{3, 2, 5, 1, 3, 4, 1, 4}, kSkipCall, kCalmAnswer, 3, Comp::kPad, Bass::kWalk, Groove::kBrush}},
      {0, 1, 1, 0},
      84,
      6,
      &kSwayBack,
      Fill::kShakerSwell};
}

// Effects: times in beats at 120 bpm, so one beat is half a second.
Score Effect(const char* name, std::vector<Instrument> instruments,
             const std::function<void(Writer&)>& notes) {
  Score s;
  s.name = name;
  s.instruments = std::move(instruments);
  Writer w{s.notes};
  notes(w);
  return s;
}

Score Found() {
  // A bright rising xylophone figure ending on a chord.
  return Effect("found", {{0, gm::kXylophone, 110, 64, 30}, {1, gm::kMarimba, 100, 64, 30}}, [](Writer& w) {
    w.Add(0.0, 0.2, 0, 79, 100);
    w.Add(0.16, 0.2, 0, 84, 108);
    for (int k : {88, 91}) w.Add(0.32, 0.6, 0, k, 112);
    w.Add(0.32, 0.6, 1, 72, 90);
  });
}

Score Star() {
  // A glockenspiel chime with a celesta under it.
  return Effect("star", {{0, gm::kGlockenspiel, 110, 64, 60}, {1, gm::kCelesta, 96, 64, 60}}, [](Writer& w) {
    const int run[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) w.Add(i * 0.12, 0.4, 0, run[i], 96 + 4 * i);
    w.Add(0.5, 1.0, 1, 100, 96);
    w.Add(0.5, 1.0, 1, 96, 80);
  });
}

Score Wrong() {
  // Two soft, low marimba notes going down: "not here", nothing that scolds.
  return Effect("wrong", {{0, gm::kMarimba, 100, 64, 20}}, [](Writer& w) {
    w.Add(0.0, 0.25, 0, 55, 70);
    w.Add(0.3, 0.35, 0, 50, 64);
  });
}

Score Pop() {
  return Effect("pop", {{0, gm::kPizzicato, 110, 64, 20}, {kDrums, 0, 100, 64, 10}}, [](Writer& w) {
    w.Add(0.0, 0.1, 0, 84, 104);
    w.Add(0.0, 0.1, kDrums, gm::kHiWood, 90);
  });
}

Score Sparkle() {
  // A quick pentatonic run up the celesta with a triangle on top.
  return Effect("sparkle", {{0, gm::kCelesta, 108, 64, 70}, {kDrums, 0, 70, 64, 60}}, [](Writer& w) {
    const int run[] = {84, 86, 88, 91, 93, 96, 98, 100, 103};
    for (int i = 0; i < 9; ++i) w.Add(i * 0.1, 0.4, 0, run[i], 84 + 2 * i);
    w.Add(0.0, 1.0, kDrums, gm::kTriangle, 60);
  });
}

Score Award() {
  // A fanfare for under the praise, kept out of the voice's band: a pickup and
  // chord on low brass and tuba with a timpani roll, and a bell run high above.
  return Effect("award",
                {{0, gm::kBrass, 104, 56, 40},
                 {1, gm::kTuba, 110, 72, 40},
                 {2, gm::kTimpani, 110, 64, 40},
                 {3, gm::kGlockenspiel, 110, 64, 60}},
                [](Writer& w) {
                  for (int i = 0; i < 3; ++i) w.Add(i * 0.26, 0.2, 0, 43, 100);
                  for (int k : {36, 43, 48}) w.Add(0.8, 1.8, 0, k, 110);
                  w.Add(0.8, 1.8, 1, 36, 112);
                  for (int i = 0; i < 8; ++i) w.Add(0.8 + i * 0.1, 0.1, 2, 43, 80 + 4 * i);
                  const int bells[] = {103, 105, 107, 108};
                  for (int i = 0; i < 4; ++i) w.Add(0.8 + i * 0.14, 0.6, 3, bells[i], 100 + 5 * i);
                  w.Add(1.5, 1.0, 3, 108, 120);
                });
}

Score Click() {
  return Effect("btnClick", {{kDrums, 0, 100, 64, 0}},
                [](Writer& w) { w.Add(0.0, 0.1, kDrums, gm::kClaves, 84); });
}

const std::map<std::string, std::function<Score()>>& Table() {
  static const std::map<std::string, std::function<Score()>> table = {
      {"found", Found},
      {"star", Star},
      {"wrong", Wrong},
      {"pop", Pop},
      {"sparkle", Sparkle},
      {"award", Award},
      {"btnClick", Click},
      {"music_home", [] { return Build(Home()); }},
      {"music_map", [] { return Build(Map()); }},
      {"music_level", [] { return Build(Level()); }},
      {"music_settings", [] { return Build(Settings()); }},
      {"music_parents", [] { return Build(Parents()); }},
  };
  return table;
}

void VarLen(std::string& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(v & 0x7f);
    v >>= 7;
  } while (v);
  while (n--) out.push_back(static_cast<char>(bytes[n] | (n ? 0x80 : 0)));
}

void Be32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
}

}  // namespace

const std::vector<std::string>& ScoreNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, _] : Table()) out.push_back(name);
    return out;
  }();
  return names;
}

std::optional<Score> Compose(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return std::nullopt;
  return it->second();
}

double LoopSeconds(const Score& score) {
  return static_cast<double>(score.loopTicks) / kTicksPerBeat * score.microsPerBeat / 1e6;
}

long LoopFrames(const Score& score) { return std::lround(LoopSeconds(score) * kSampleRate); }

std::string WriteMidi(const Score& score) {
  struct Event {
    int tick;
    int order;  // note-offs before note-ons at the same tick
    std::string bytes;
  };
  std::vector<Event> events;
  auto add = [&](int tick, int order, std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    events.push_back({tick, order, s});
  };
  {
    std::string tempo = {'\xff', '\x51', '\x03'};
    const auto t = static_cast<uint32_t>(score.microsPerBeat);
    tempo += {static_cast<char>((t >> 16) & 0xff), static_cast<char>((t >> 8) & 0xff),
              static_cast<char>(t & 0xff)};
    events.push_back({0, 0, tempo});
  }
  for (const Instrument& in : score.instruments) {
    const int c = in.channel & 0x0f;
    if (c != kDrums) add(0, 1, {0xc0 | c, in.program & 0x7f});
    add(0, 1, {0xb0 | c, 7, in.volume & 0x7f});
    add(0, 1, {0xb0 | c, 10, in.pan & 0x7f});
    add(0, 1, {0xb0 | c, 91, in.reverb & 0x7f});
    add(0, 1, {0xb0 | c, 93, 0});  // no chorus: its sweep would not repeat with the loop
  }
  const int passes = score.music ? 2 : 1;
  int end = 0;
  for (int p = 0; p < passes; ++p) {
    const int offset = p * score.loopTicks;
    for (const Note& n : score.notes) {
      const int c = n.channel & 0x0f;
      add(n.tick + offset, 3, {0x90 | c, n.key, n.velocity});
      add(n.tick + offset + n.length, 2, {0x80 | c, n.key, 0});
      end = std::max(end, n.tick + offset + n.length);
    }
  }
  if (score.music) end = std::max(end, passes * score.loopTicks);
  // Room for the last notes to ring out.
  end += 2 * kTicksPerBeat;
  events.push_back({end, 9, {'\xff', '\x2f', '\x00'}});
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::string track;
  int last = 0;
  for (const Event& e : events) {
    VarLen(track, static_cast<uint32_t>(e.tick - last));
    track += e.bytes;
    last = e.tick;
  }
  std::string out = "MThd";
  Be32(out, 6);
  out += {
      '\0', '\0', '\0', '\1', static_cast<char>(kTicksPerBeat >> 8), static_cast<char>(kTicksPerBeat & 0xff)};
  out += "MTrk";
  Be32(out, static_cast<uint32_t>(track.size()));
  out += track;
  return out;
}

}  // namespace sounds
