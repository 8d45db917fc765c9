/*
 * Measures loudness, peaks, band levels and voice pitch of float samples held in memory, with
 * channels interleaved where there are several. Measure filters each channel, collects power in
 * short steps and gates overlapping blocks of them; BandLevels gives one level per window, which
 * PowerMeanDb can average; PitchTrack gives one pitch per hop, which PitchRangeSemitones reduces
 * to a span. Filters live inside a call, so no state passes from one call to the next. Two values
 * are markers: -200 dB means silence, and a pitch of 0 means no voice found.
 */
#include "tools/sounds/loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {
namespace {

// Second-order filter with its coefficients already divided by a0. z1 and z2 carry the past of one
// signal, so each channel needs its own instance, fed in sample order.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double Step(double x) {
    const double y = b0 * x + z1;
    // Needs the old z2, so it has to run before z2 is replaced.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages, for any sample rate: a high shelf of about
// +4 dB above 1.7 kHz (the head), then a high-pass near 38 Hz.
Biquad Shelf(int rate) {
  const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
  // The tangent makes the corner land on f0 despite the warping of the digital filter. f0 has to
  // stay below rate / 2, where the tangent runs to infinity.
  const double k = std::tan(std::numbers::pi * f0 / rate);
  // vh is the shelf's gain as a factor, about 1.585 for 4 dB; low frequencies pass with gain 1.
  const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  Biquad f;
  f.b0 = (vh + vb * k / q + k * k) / a0;
  f.b1 = 2 * (k * k - vh) / a0;
  f.b2 = (vh - vb * k / q + k * k) / a0;
  f.a1 = 2 * (k * k - 1) / a0;
  f.a2 = (1 - k / q + k * k) / a0;
  return f;
}

Biquad HighPass(int rate, double f0, double q) {
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1 + k / q + k * k;
  Biquad f;
  f.b0 = 1 / a0;
  f.b1 = -2 / a0;
  f.b2 = 1 / a0;
  f.a1 = 2 * (k * k - 1) / a0;
  f.a2 = (1 - k / q + k * k) / a0;
  return f;
}

Biquad LowPass(int rate, double f0, double q) {
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1 + k / q + k * k;
  Biquad f;
  f.b0 = k * k / a0;
  f.b1 = 2 * k * k / a0;
  f.b2 = k * k / a0;
  f.a1 = 2 * (k * k - 1) / a0;
  f.a2 = (1 - k / q + k * k) / a0;
  return f;
}

// Full scale 1.0 gives 0 dB and 0.5 about -6; zero gets the floor instead of minus infinity.
double Db(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

// Peak of the signal between its samples: 4x oversampled through a windowed sinc.
double TruePeak(const std::vector<float>& samples, int channels) {
  constexpr int kUp = 4, kTaps = 12;  // taps each side, per phase
  double peak = 0;
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  double coeff[kUp][2 * kTaps];
  for (int p = 0; p < kUp; ++p)
    for (int t = 0; t < 2 * kTaps; ++t) {
      // Distance from tap t to the wanted point, which lies p / 4 of a sample after sample i. For
      // p = 2 the taps 11 and 12 sit at -0.5 and +0.5. It has to agree with the index i + t -
      // kTaps + 1 used below.
      const double x = (t - kTaps + 1) - static_cast<double>(p) / kUp;
      const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kTaps);  // Hann over the span
      coeff[p][t] = sinc * w;
    }
  for (int c = 0; c < channels; ++c) {
    // Reads silence outside the clip, so the taps may reach past both ends; the index is signed
    // for that reason.
    auto at = [&](long i) -> double {
      if (i < 0 || i >= static_cast<long>(frames)) return 0;
      return samples[static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    };
    for (long i = 0; i < static_cast<long>(frames); ++i) {
      peak = std::max(peak, std::fabs(at(i)));
      // Phase 0 is the sample itself, already taken above.
      for (int p = 1; p < kUp; ++p) {
        double y = 0;
        for (int t = 0; t < 2 * kTaps; ++t) y += coeff[p][t] * at(i + t - kTaps + 1);
        peak = std::max(peak, std::fabs(y));
      }
    }
  }
  return peak;
}

}  // namespace

Loudness Measure(const std::vector<float>& samples, int channels, int rate) {
  Loudness out;
  if (channels <= 0 || rate <= 0 || samples.size() < static_cast<size_t>(channels)) return out;
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  // Squared K-weighted samples summed over channels, in 100 ms steps.
  const size_t step = static_cast<size_t>(rate) / 10;
  // Rounded up, so a last partial step gets its own slot: 10000 frames in steps of 4410 need 3.
  std::vector<double> power((frames + step - 1) / step, 0.0);
  double peak = 0;
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = Shelf(rate), hp = HighPass(rate, 38.13547087602444, 0.5003270373238773);
    for (size_t i = 0; i < frames; ++i) {
      const double x = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      peak = std::max(peak, std::fabs(x));
      const double y = hp.Step(shelf.Step(x));
      // Channels add with equal weight, so the same signal on two channels reads about 3 dB louder
      // than on one.
      power[i / step] += y * y;
    }
  }
  // 400 ms blocks overlapping by 75%; a short clip is one block of its own length.
  std::vector<double> blocks;
  if (power.size() < 4) {
    double sum = 0;
    for (double p : power) sum += p;
    blocks.push_back(sum / static_cast<double>(frames));
  } else {
    for (size_t b = 0; b + 4 <= power.size(); ++b) {
      const size_t last = b + 3;
      // The last step may be partial, so the block is divided by its real length. With 20000
      // frames and a step of 4800, the second block holds 14400 + 800 = 15200 frames.
      const size_t n = (last + 1 == power.size()) ? 3 * step + (frames - last * step) : 4 * step;
      blocks.push_back((power[b] + power[b + 1] + power[b + 2] + power[b + 3]) / static_cast<double>(n));
    }
  }
  auto lufs = [](double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200.0;
  };
  // Averages the power, not the decibels, of the blocks above the gate; 0 means that none passed.
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double z : blocks)
      if (lufs(z) > gate) {
        sum += z;
        ++n;
      }
    return n ? sum / n : 0.0;
  };
  const double absolute = gatedMean(-70);
  // Second pass, with the gate 10 below the first result: a first mean of -20 gates at -30. The
  // loudest block is never under the mean, so something always passes.
  if (absolute > 0) out.integrated = lufs(gatedMean(lufs(absolute) - 10));
  out.samplePeak = Db(peak);
  out.truePeak = Db(TruePeak(samples, channels));
  return out;
}

// Mixes the channels to their mean and gives one level per full window; a shorter tail is dropped.
// At 48000 Hz a window of 0.05 s is 2400 frames, so 10000 frames give 4 levels.
std::vector<double> BandLevels(const std::vector<float>& samples, int channels, int rate, double low,
                               double high, double window) {
  std::vector<double> out;
  if (channels <= 0 || rate <= 0 || window <= 0) return out;
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  const auto n = std::max<size_t>(1, static_cast<size_t>(window * rate));
  // Two sections with these q values make one fourth-order Butterworth slope, 3 dB down at the
  // corner.
  Biquad h1 = HighPass(rate, low, 0.5412), h2 = HighPass(rate, low, 1.3066);
  Biquad l1 = LowPass(rate, high, 0.5412), l2 = LowPass(rate, high, 1.3066);
  double sum = 0;
  size_t count = 0;
  for (size_t i = 0; i < frames; ++i) {
    double x = 0;
    for (int c = 0; c < channels; ++c)
      x += samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    x /= channels;
    const double y = l2.Step(l1.Step(h2.Step(h1.Step(x))));
    sum += y * y;
    if (++count == n) {
      out.push_back(sum > 0 ? 10 * std::log10(sum / static_cast<double>(n)) : -200);
      sum = 0;
      count = 0;
    }
  }
  return out;
}

// Averages as power, so loud windows dominate: 0 and -20 dB give about -3, not -10.
double PowerMeanDb(const std::vector<double>& levels) {
  if (levels.empty()) return -200;
  double sum = 0;
  for (double l : levels) sum += std::pow(10.0, l / 10);
  return 10 * std::log10(sum / static_cast<double>(levels.size()));
}

}  // namespace sounds

namespace sounds {

// Compares each 40 ms frame with itself shifted by every lag in range, moving on by 10 ms. At
// 16000 Hz the lags run from 26 to 228 samples, about 615 down to 70 Hz.
std::vector<double> PitchTrack(const std::vector<float>& mono, int rate) {
  std::vector<double> out;
  if (rate <= 0) return out;
  const auto frame = static_cast<size_t>(0.04 * rate), hop = static_cast<size_t>(0.01 * rate);
  const auto minLag = static_cast<size_t>(rate / 600), maxLag = static_cast<size_t>(rate / 70);
  // The shifted frame reads up to frame + maxLag samples ahead, hence this bound here and in both
  // loops.
  if (mono.size() < frame + maxLag) return out;
  double loudest = 0;
  for (size_t at = 0; at + frame + maxLag <= mono.size(); at += hop) {
    double e = 0;
    for (size_t i = 0; i < frame; ++i) e += static_cast<double>(mono[at + i]) * mono[at + i];
    loudest = std::max(loudest, e);
  }
  for (size_t at = 0; at + frame + maxLag <= mono.size(); at += hop) {
    double e0 = 0;
    for (size_t i = 0; i < frame; ++i) e0 += static_cast<double>(mono[at + i]) * mono[at + i];
    // Quieter than 30 dB under the loudest frame: a pause, not a voice.
    if (e0 <= loudest * 1e-3) {
      out.push_back(0);
      continue;
    }
    std::vector<double> r(maxLag + 1, 0.0);
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
      double c = 0, e1 = 0;
      for (size_t i = 0; i < frame; ++i) {
        c += static_cast<double>(mono[at + i]) * mono[at + i + lag];
        e1 += static_cast<double>(mono[at + i + lag]) * mono[at + i + lag];
      }
      // Dividing by both energies makes the score independent of level, with 1 for a perfect
      // repeat; the tiny term avoids 0 / 0.
      r[lag] = c / std::sqrt(e0 * e1 + 1e-20);
    }
    // The first lag that comes close to the best one: the period, not a multiple of it.
    const double best = *std::max_element(r.begin() + static_cast<long>(minLag), r.end());
    size_t pick = 0;
    // Both end lags are left out because the test and the parabola need a neighbour on each side.
    // A 200 Hz voice at 16000 Hz peaks at 80 and again at 160; taking the first avoids reporting
    // 100 Hz.
    for (size_t lag = minLag + 1; lag < maxLag; ++lag)
      if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
        pick = lag;
        break;
      }
    if (best < 0.6 || pick == 0) {
      out.push_back(0);
      continue;
    }
    // A parabola through the peak places it between lags.
    const double a = r[pick - 1], b = r[pick], c = r[pick + 1];
    // Scores 0.90, 1.00, 0.96 around lag 80 give a shift of about 0.21, so 199.5 Hz instead of
    // 200.
    const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
    out.push_back(rate / (static_cast<double>(pick) + shift));
  }
  // An octave slip stands out from its neighbours: drop it rather than count it.
  std::vector<double> kept(out.size(), 0.0);
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] <= 0) continue;
    std::vector<double> near;
    // Up to six frames on each side, clamped so the unsigned index cannot wrap. The frame itself
    // is included, so the list is never empty. Around a median of 200 Hz, only values between 133
    // and 300 stay.
    for (size_t j = i >= 6 ? i - 6 : 0; j < std::min(out.size(), i + 7); ++j)
      if (out[j] > 0) near.push_back(out[j]);
    std::nth_element(near.begin(), near.begin() + static_cast<long>(near.size() / 2), near.end());
    const double median = near[near.size() / 2];
    if (out[i] < median * 1.5 && out[i] > median / 1.5) kept[i] = out[i];
  }
  return kept;
}

double PitchRangeSemitones(const std::vector<double>& track) {
  std::vector<double> voiced;
  for (double f : track)
    if (f > 0) voiced.push_back(f);
  if (voiced.size() < 10) return 0;
  std::sort(voiced.begin(), voiced.end());
  // Cutting 5% at each end keeps stray frames from setting the range. With 100 voiced frames these
  // are entries 5 and 95; 150 and 300 Hz there give 12 semitones.
  const double lo = voiced[voiced.size() * 5 / 100], hi = voiced[voiced.size() * 95 / 100];
  return 12 * std::log2(hi / lo);
}

}  // namespace sounds
