// The program's own output at the award, written by SDL's disk driver: each
// source found in the capture and its gain fitted against its file, then the
// praise's margin in the speech band and the fanfare's level beside it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tools/sounds/loudness.h"

namespace {

namespace fs = std::filesystem;
using Pcm = std::vector<float>;
constexpr long kRate = 44100;
const fs::path kResources = fs::path(TS_TEST_ASSET_DIR) / "resources";

// A file that can't be opened gives an empty string, not an error. Binary mode matters because raw
// samples are read through here as well as the log.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The capture, both sides averaged.
Pcm ReadCapture(const fs::path& p) {
  const std::string raw = Slurp(p);
  const auto* s = reinterpret_cast<const int16_t*>(raw.data());
  // One frame is two 16-bit samples, 4 bytes, so one second is 176400 bytes; an incomplete last
  // frame is dropped. A pair of 16384 and 0 becomes 0.25.
  Pcm out(raw.size() / 4);
  for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (s[2 * i] + s[2 * i + 1]) / 32768.0f;
  return out;
}

// A built sound as mono floats at 44.1 kHz, decoded by sox.
Pcm ReadSound(const std::string& clip, const fs::path& work) {
  // Every call writes the same scratch file, so the samples must be in memory before the next clip
  // is decoded.
  const fs::path f32 = work / "clip.f32";
  const std::string cmd =
      "sox '" + (kResources / (clip + ".ogg")).string() + "' -t f32 -r 44100 -c 1 '" + f32.string() + "'";
  // A failed conversion gives an empty clip, which the test asserts against before aligning
  // anything.
  if (std::system(cmd.c_str()) != 0) return {};
  const std::string raw = Slurp(f32);
  Pcm out(raw.size() / 4);
  std::memcpy(out.data(), raw.data(), out.size() * 4);
  return out;
}

// Where `src` starts in `y`, between lo and hi: the best normalised
// correlation, coarse then to the sample.
long Align(const Pcm& y, const Pcm& src, long lo, long hi) {
  const long len = static_cast<long>(src.size());
  // The sum is divided by the energy of the capture under the source, so a loud passage doesn't
  // win merely by being loud. The source's own energy is left out because it barely matters to the
  // ranking of lags. Samples outside the capture are skipped, which is what allows negative lags.
  auto score = [&](long lag, int step) {
    double c = 0, e = 0;
    for (long i = 0; i < len; i += step) {
      const long j = lag + i;
      if (j < 0 || j >= static_cast<long>(y.size())) continue;
      c += y[static_cast<size_t>(j)] * src[static_cast<size_t>(i)];
      e += y[static_cast<size_t>(j)] * y[static_cast<size_t>(j)];
    }
    return e > 0 ? c / std::sqrt(e) : 0;
  };
  long best = lo;
  double top = -1e9;
  for (long lag = lo; lag < hi; lag += 8)
    if (const double s = score(lag, 8); s > top) top = s, best = lag;
  long fine = best;
  // The coarse scores used every eighth sample and can't be compared with full ones, so the best
  // score starts over for the 33 lags around the coarse winner.
  top = -1e9;
  for (long lag = best - 16; lag <= best + 16; ++lag)
    if (const double s = score(lag, 1); s > top) top = s, fine = lag;
  return fine;
}

// Puts the source on the capture's time line: n samples, silent where the source doesn't reach.
// With loop the source repeats in both directions and must not be empty.
Pcm Place(const Pcm& src, long lag, size_t n, bool loop) {
  Pcm out(n, 0);
  const long len = static_cast<long>(src.size());
  for (size_t t = 0; t < n; ++t) {
    long i = static_cast<long>(t) - lag;
    // The remainder of a negative number is negative in C++, hence the second step: with lag 100
    // and length 1000, sample 0 gives -100, then 900, the tail of the previous round.
    if (loop) i = ((i % len) + len) % len;
    if (i >= 0 && i < len) out[t] = src[static_cast<size_t>(i)];
  }
  return out;
}

// Least-squares gains of the placed sources over [a, b).
std::vector<double> Fit(const Pcm& y, const std::vector<Pcm>& cols, size_t a, size_t b) {
  const size_t k = cols.size();
  // m holds the products of the sources with each other and r their products with the capture;
  // solving m * g = r gives the gains. Every column needs at least b samples.
  std::vector<double> m(k * k, 0), r(k, 0);
  for (size_t t = a; t < b; ++t)
    for (size_t i = 0; i < k; ++i) {
      r[i] += cols[i][t] * y[t];
      for (size_t j = 0; j < k; ++j) m[i * k + j] += cols[i][t] * cols[j][t];
    }
  // Keeps the pivot above zero when a source is silent over the whole range; otherwise the
  // elimination would divide by zero.
  for (size_t i = 0; i < k; ++i) m[i * k + i] += 1e-9;
  for (size_t i = 0; i < k; ++i)
    for (size_t j = i + 1; j < k; ++j) {
      const double f = m[j * k + i] / m[i * k + i];
      for (size_t c = i; c < k; ++c) m[j * k + c] -= f * m[i * k + c];
      r[j] -= f * r[i];
    }
  std::vector<double> g(k);
  // The last gain is solved first, and each earlier one uses those after it. The decrement sits in
  // the condition because i is unsigned.
  for (size_t i = k; i-- > 0;) {
    double s = r[i];
    for (size_t c = i + 1; c < k; ++c) s -= m[i * k + c] * g[c];
    g[i] = s / m[i * k + i];
  }
  return g;
}

double SpeechBandDb(const Pcm& x, size_t a, size_t b) {
  // Only the given range is measured, so silence outside the praise can't pull the level down.
  const Pcm part(x.begin() + static_cast<long>(a), x.begin() + static_cast<long>(b));
  return sounds::PowerMeanDb(sounds::BandLevels(part, 1, kRate, 300, 3400, 0.1));
}

TEST(AwardMix, PraiseStandsTenDecibelsClearInTheSpeechBandAndTheFanfareIsHeard) {
  // The process id keeps runs at the same time apart, and the removal clears what an earlier
  // process with the same id left.
  const fs::path work = fs::temp_directory_path() / ("ts-award-mix-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  // A level played to its end: the award and the praise come 1.3 s and 1.6 s after the last find.
  std::ofstream(work / "script.txt")
      << "at 3.0 tap quan1L\nat 3.5 tap quan2L\nat 4.0 tap quan3L\nat 8.5 quit\n";
  // The data and cache directories lie inside the emptied work directory, so the program starts
  // without saved state from another run.
  const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (work / "out.raw").string() + "' '" +
                          TS_PROGRAM + "' --headless --scene levelA_1 --log-level debug --script '" +
                          (work / "script.txt").string() + "' --data-dir '" + (work / "d").string() +
                          "' --cache-dir '" + (work / "c").string() + "' >'" + (work / "log.txt").string() +
                          "' 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Slurp(work / "log.txt");
  std::smatch m;
  const std::string log = Slurp(work / "log.txt");
  // The program picks the praise itself, so its debug log is the only way to know which file to
  // fit.
  ASSERT_TRUE(std::regex_search(log, m, std::regex("sound: (Sounds/(MA|CA)/good[1-9]) t="))) << log;
  const std::string praiseClip = m[1];

  const Pcm y = ReadCapture(work / "out.raw");
  const Pcm praise = ReadSound(praiseClip, work), fanfare = ReadSound("Sounds/award", work),
            music = ReadSound("Music/level", work);
  ASSERT_FALSE(praise.empty() || fanfare.empty() || music.empty());
  const auto n = static_cast<long>(y.size());
  ASSERT_GT(n, 7 * kRate) << "the capture holds the award";
  // The last tap is at 4.0 s, so the praise is due near 5.6 s. The upper bound leaves room for the
  // whole clip, and the fanfare, due 0.3 s earlier, is then sought within half a second of it.
  const long at = Align(y, praise, 4 * kRate, n - static_cast<long>(praise.size()));
  const long fanfareAt = Align(y, fanfare, at - kRate / 2, at + kRate / 2);
  // One second of music is enough to find its start, and it ends before the first tap at 3.0 s.
  const long musicAt = Align(y, Pcm(music.begin(), music.begin() + kRate), -kRate / 2, kRate / 2);
  // The order fixes the meaning of the gains below: 0 is the praise, 1 the fanfare, 2 the music.
  const std::vector<Pcm> sources = {Place(praise, at, static_cast<size_t>(n), false),
                                    Place(fanfare, fanfareAt, static_cast<size_t>(n), false),
                                    Place(music, musicAt, static_cast<size_t>(n), true)};
  const auto from = static_cast<size_t>(at), to = std::min(static_cast<size_t>(n), from + praise.size());
  const auto g = Fit(y, sources, from, to);
  // The fanfare plays at volume 1: alone it would be at its file's level.
  const double fanfareDb = 20 * std::log10(std::fabs(g[1]));
  EXPECT_GT(fanfareDb, -6) << "the fanfare under the praise, against its level alone";
  // Splits the capture into the fitted praise, the fitted fanfare and music, and what the fit
  // doesn't explain; the three add up to y.
  Pcm voice(static_cast<size_t>(n)), rest(static_cast<size_t>(n)), left(static_cast<size_t>(n));
  for (size_t t = 0; t < static_cast<size_t>(n); ++t) {
    voice[t] = static_cast<float>(g[0] * sources[0][t]);
    rest[t] = static_cast<float>(g[1] * sources[1][t] + g[2] * sources[2][t]);
    left[t] = y[t] - voice[t] - rest[t];
  }
  const double margin = SpeechBandDb(voice, from, to) - SpeechBandDb(rest, from, to);
  EXPECT_GE(margin, 10) << "the praise over everything else, 300-3400 Hz";
  // The fit explains the capture: what is left is far under it.
  EXPECT_LT(SpeechBandDb(left, from, to), SpeechBandDb(y, from, to) - 15) << "the sources were not found";
  const auto whole = sounds::Measure(y, 1, kRate);
  EXPECT_LE(whole.truePeak, -1) << "the mix as played";
  std::printf(
      "award mix (%s): praise %.1f dB, fanfare %.1f dB, music %.1f dB; speech-band margin %.1f dB; "
      "mix %.1f LUFS, true peak %.1f dBTP\n",
      praiseClip.c_str(), 20 * std::log10(std::fabs(g[0])), fanfareDb, 20 * std::log10(std::fabs(g[2])),
      margin, whole.integrated, whole.truePeak);
  // A failed ASSERT returns before this and leaves the capture and log on disk; a failed EXPECT
  // doesn't.
  fs::remove_all(work);
}

}  // namespace
