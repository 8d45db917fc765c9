#pragma once

// Loudness as broadcasters measure it (integrated loudness with K-weighting
// and gating, and true peak on a 4x oversampled signal), and the level of a
// frequency band, for checking the game's sounds and its mix.

#include <cstddef>
#include <vector>

namespace sounds {

struct Loudness {
  double integrated = -200;  // LUFS; -200 when everything is below the gate
  double truePeak = -200;    // dBTP
  double samplePeak = -200;  // dBFS
};

// `samples` interleaved, `channels` of them per frame, full scale 1. A clip
// shorter than one 400 ms block is measured as a single block of its length.
Loudness Measure(const std::vector<float>& samples, int channels, int rate);

// The first channel (or the mean of all) band-passed to [low, high] Hz with
// two second-order sections at each edge; the RMS in dBFS of each `window`
// seconds, one value per window.
std::vector<double> BandLevels(const std::vector<float>& samples, int channels, int rate, double low,
                               double high, double window);

// Mean power in dBFS of values given in dB (a level of levels).
double PowerMeanDb(const std::vector<double>& levels);

}  // namespace sounds

namespace sounds {

// The voice's fundamental every 10 ms from a normalised autocorrelation over
// 40 ms frames, 70-600 Hz; 0 where the frame is unvoiced or quiet.
std::vector<double> PitchTrack(const std::vector<float>& mono, int rate);

// The spread of a pitch track in semitones, from its 5th to its 95th
// percentile over voiced frames (a stray octave error does not count);
// 0 with fewer than ten voiced frames.
double PitchRangeSemitones(const std::vector<double>& track);

}  // namespace sounds
