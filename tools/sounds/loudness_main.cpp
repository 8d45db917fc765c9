// ts_loudness RATE CHANNELS [--pitch] < samples.f32: prints
// "I=<LUFS> TP=<dBTP> SP=<dBFS>" for interleaved 32-bit float samples on
// standard input (as `sox X -t f32 -` writes them); with --pitch also
// "RANGE=<semitones> LOW=<Hz> HIGH=<Hz>" of the voice's pitch track.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "tools/sounds/loudness.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--pitch") != 0)) {
    std::cerr << "usage: ts_loudness RATE CHANNELS [--pitch] < samples.f32\n";
    return 2;
  }
  const int rate = std::atoi(argv[1]), channels = std::atoi(argv[2]);
  if (rate < 8000 || rate > 384000 || channels < 1 || channels > 8) {
    std::cerr << "ts_loudness: bad rate or channel count\n";
    return 2;
  }
  std::vector<float> samples;
  float buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, sizeof(float), 4096, stdin)) > 0)
    samples.insert(samples.end(), buffer, buffer + n);
  const sounds::Loudness l = sounds::Measure(samples, channels, rate);
  std::printf("I=%.2f TP=%.2f SP=%.2f", l.integrated, l.truePeak, l.samplePeak);
  if (argc == 4) {
    std::vector<float> mono(samples.size() / static_cast<size_t>(channels));
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = samples[i * static_cast<size_t>(channels)];
    const auto track = sounds::PitchTrack(mono, rate);
    std::vector<double> voiced;
    for (double f : track)
      if (f > 0) voiced.push_back(f);
    std::sort(voiced.begin(), voiced.end());
    const double lo = voiced.empty() ? 0 : voiced[voiced.size() * 5 / 100];
    const double hi = voiced.empty() ? 0 : voiced[voiced.size() * 95 / 100];
    std::printf(" RANGE=%.1f LOW=%.0f HIGH=%.0f", sounds::PitchRangeSemitones(track), lo, hi);
  }
  std::printf("\n");
  return 0;
}
