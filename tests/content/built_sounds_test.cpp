// The built sounds, decoded the way the game decodes them and measured.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_log.h"
#include "engine/audio/sound_manager.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_object.h"
#include "game/play/voice_ducking.h"
#include "game/register_game.h"
#include "tools/sounds/loudness.h"
#include "tools/sounds/score.h"

namespace {

namespace fs = std::filesystem;
const fs::path kResources = fs::path(TS_TEST_ASSET_DIR) / "resources";
constexpr int kRate = 44100;
// Peak samples are amplitudes, not powers, so the dB figure is divided by 20: -1 dB comes to about
// 0.891 of full scale.
const double kCeiling = std::pow(10.0, -1.0 / 20);  // -1 dBFS

using Pcm = std::vector<float>;

// Mono samples at 44.1 kHz from SDL_mixer, the game's own decoder.
std::optional<Pcm> Decode(const fs::path& file) {
  // The hint has to be set before the audio subsystem starts, because SDL reads it when it picks a
  // driver. The dummy driver lets the test run on a machine with no sound card.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::nullopt;
  std::optional<Pcm> out;
  // Mix_LoadWAV converts a file to the format the mixer was opened with. Opening it as mono 16-bit
  // at kRate is what lets the chunk's bytes be read as int16 samples below.
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) == 0) {
    if (Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str())) {
      const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
      // alen counts bytes and a mono sample takes two, so 88200 bytes become 44100 samples, one
      // second.
      out = Pcm(chunk->alen / 2);
      for (size_t i = 0; i < out->size(); ++i) (*out)[i] = s[i] / 32768.0f;
      Mix_FreeChunk(chunk);
    }
    // The samples were copied out, so the result outlives the chunk and the mixer. This runs after
    // a failed load too, which leaves the result empty and the next call free to open the mixer
    // again.
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return out;
}

// The floor keeps log10 away from zero: pure silence reads as -180 dB instead of minus infinity.
// An amplitude of 0.5 reads as about -6 dB.
double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

// Level of the half-open range from..to, which must lie inside the clip because the indices are
// not checked. An empty range is divided by 1 instead of 0 and reads as -180 dB.
double RmsDb(const Pcm& p, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(p[i]) * p[i];
  return Db(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from))));
}

double RmsDb(const Pcm& p) { return RmsDb(p, 0, p.size()); }

// The largest sample as decoded, with nothing worked out between samples. A true peak, as in the
// build's figures, can be higher.
double Peak(const Pcm& p) {
  float m = 0;
  for (float v : p) m = std::max(m, std::abs(v));
  return m;
}

// Names are paths under the resources folder without their extension, such as Sounds/MA/good4.
// That is the form the clips are loaded by, and callers add ".ogg" back to reach the file.
std::vector<std::string> BuiltSounds() {
  std::vector<std::string> out;
  for (const char* dir : {"Sounds", "EffectSounds", "Music"})
    for (const auto& e : fs::recursive_directory_iterator(kResources / dir))
      if (e.path().extension() == ".ogg")
        out.push_back(fs::relative(e.path(), kResources).replace_extension().string());
  // Directory iteration has no fixed order, so sorting keeps the test list the same from run to
  // run.
  std::sort(out.begin(), out.end());
  return out;
}

// googletest takes only letters, digits and underscores in a parameter's name, so Sounds/MA/good4
// becomes Sounds_MA_good4.
std::string Name(const testing::TestParamInfo<std::string>& i) {
  std::string n = i.param;
  std::replace(n.begin(), n.end(), '/', '_');
  return n;
}

class BuiltSound : public testing::TestWithParam<std::string> {};

TEST_P(BuiltSound, DecodesIsHeardAndNeverReachesFullScale) {
  const auto pcm = Decode(kResources / (GetParam() + ".ogg"));
  ASSERT_TRUE(pcm) << Mix_GetError();
  // A twentieth of a second, 2205 samples; a clip no longer than that counts as broken.
  ASSERT_GT(pcm->size(), static_cast<size_t>(kRate / 20));
  EXPECT_GT(RmsDb(*pcm), -40) << "silent";
  EXPECT_LE(Peak(*pcm), kCeiling) << "peak " << Db(Peak(*pcm)) << " dBFS";
}

// One test for each file found on disk, so a newly built sound is covered without being listed
// here.
INSTANTIATE_TEST_SUITE_P(All, BuiltSound, testing::ValuesIn(BuiltSounds()), Name);

TEST(BuiltSounds, EveryClipTheGameNamesIsThereAndAllFitInThreeMegabytes) {
  // With the two loops below this comes to 33 names: 10 here, 5 tunes and 18 praises. The check
  // goes one way: an extra file does not fail it but does count towards the size limit.
  std::vector<std::string> wanted = {"Sounds/MA/gameStart",  "Sounds/CA/gameStart", "Sounds/NeedToHelp",
                                     "Sounds/star",          "Sounds/found",        "Sounds/wrong",
                                     "Sounds/pop",           "Sounds/award",        "Sounds/sparkle",
                                     "EffectSounds/btnClick"};
  for (const char* m : {"home", "map", "level", "settings", "parents"})
    wanted.push_back(std::string("Music/") + m);
  for (int n = 1; n <= 9; ++n)
    for (const char* v : {"MA", "CA"})
      wanted.push_back(std::string("Sounds/") + v + "/good" + std::to_string(n));
  const auto built = BuiltSounds();
  for (const auto& w : wanted) EXPECT_TRUE(std::count(built.begin(), built.end(), w)) << w;
  uintmax_t bytes = 0;
  for (const auto& b : built) bytes += fs::file_size(kResources / (b + ".ogg"));
  EXPECT_LT(bytes, 3u * 1024 * 1024);
}

// A tune's file name and its score's name differ, so each pair is spelled out.
struct Track {
  const char* file;
  const char* score;
};

class MusicLoop : public testing::TestWithParam<Track> {};

TEST_P(MusicLoop, IsOnePassOfItsScoreAndGoesRoundWithoutASeam) {
  const auto score = sounds::Compose(GetParam().score);
  ASSERT_TRUE(score);
  const auto pcm = Decode(kResources / "Music" / (std::string(GetParam().file) + ".ogg"));
  ASSERT_TRUE(pcm);
  const Pcm& x = *pcm;
  // The match is exact to the frame. A single frame of padding left by the encoder would put a gap
  // or a shift at every repeat.
  EXPECT_EQ(static_cast<long>(x.size()), sounds::LoopFrames(*score));
  const double seconds = static_cast<double>(x.size()) / kRate;
  EXPECT_GE(seconds, 60);
  EXPECT_LE(seconds, 90);
  // No click: the step from the last sample to the first is no bigger than
  // the steps the music itself takes either side of it.
  const size_t n = x.size(), around = kRate / 20;
  float largest = 0;
  // Compares neighbouring samples over the first and the last twentieth of a second, walking
  // inwards from both ends. The step across the loop point itself is left out, as it is the one
  // being judged.
  for (size_t i = 0; i + 1 < around; ++i) {
    largest = std::max(largest, std::abs(x[i + 1] - x[i]));
    largest = std::max(largest, std::abs(x[n - 1 - i] - x[n - 2 - i]));
  }
  EXPECT_LE(std::abs(x[0] - x[n - 1]), largest);
  // The same level either side: a bar before the loop point and a bar after.
  const auto bar = static_cast<size_t>(4.0 * score->microsPerBeat / 1e6 * kRate);
  // A bar is four beats: at 500000 microseconds a beat it lasts 2 s, or 88200 samples. A tail cut
  // off at the end, or a slow fade in, would show as a difference in level here.
  EXPECT_NEAR(RmsDb(x, n - bar, n), RmsDb(x, 0, bar), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicLoop,
                         testing::Values(Track{"home", "music_home"}, Track{"map", "music_map"},
                                         Track{"level", "music_level"}, Track{"settings", "music_settings"},
                                         Track{"parents", "music_parents"}),
                         [](const testing::TestParamInfo<Track>& i) { return std::string(i.param.file); });

// Each file's loudness as the build measured it, checked again here from
// the decoded file: voices -16 LUFS, effects -18, music -23, each within 1 LU,
// true peaks at most -1 dBTP.
TEST(BuiltSounds, EveryFileIsAtItsLoudnessTarget) {
  std::ifstream figures(fs::path(TS_TEST_GENERATED_DIR) / "sounds" / "loudness.txt");
  ASSERT_TRUE(figures) << "the build writes its figures next to its work";
  std::map<std::string, std::pair<double, double>> listed;
  std::string file;
  double lufs = 0, tp = 0, target = 0;
  // Each record is a file name with its extension, then loudness, true peak and target. Reading
  // stops at the first record that does not parse, and the count below then comes out short.
  while (figures >> file >> lufs >> tp >> target) {
    // rfind with position 0 matches at the start of the name alone. Sounds/MA/good4.ogg is a voice
    // at -16, while Sounds/pop.ogg falls through to the effects at -18.
    const double want = file.rfind("Music/", 0) == 0 ? -23
                        : file.rfind("Sounds/MA/", 0) == 0 || file.rfind("Sounds/CA/", 0) == 0 ||
                                file == "Sounds/NeedToHelp.ogg"
                            ? -16
                            : -18;
    EXPECT_EQ(target, want) << file;
    EXPECT_NEAR(lufs, want, 1.0) << file;
    EXPECT_LE(tp, -1.0) << file;
    listed[file] = {lufs, tp};
  }
  const auto built = BuiltSounds();
  // Equal counts, together with the lookup of every built name below, mean the list and the folder
  // hold exactly the same files.
  EXPECT_EQ(listed.size(), built.size()) << "every built sound is measured";
  for (const auto& b : built) {
    ASSERT_TRUE(listed.count(b + ".ogg")) << b;
    const auto pcm = Decode(kResources / (b + ".ogg"));
    ASSERT_TRUE(pcm) << b;
    const auto l = sounds::Measure(*pcm, 1, kRate);
    // Compared with the listed figure, not the target. A file listed 1 LU off its target may
    // therefore measure up to 1.3 LU off it here.
    EXPECT_NEAR(l.integrated, listed[b + ".ogg"].first, 0.3) << b;
  }
}

// The start prompt is over before a small child's patience is; every prompt
// and praise has a melody that moves (pitch track, 5th to 95th percentile).
TEST(BuiltSounds, PromptsAreShortAndPraiseSingsItsMelody) {
  for (const char* v : {"MA", "CA"}) {
    const auto start = Decode(kResources / "Sounds" / v / "gameStart.ogg");
    ASSERT_TRUE(start);
    EXPECT_LE(static_cast<double>(start->size()) / kRate, 3.2) << v;
    // Six semitones is half an octave: the high end of the pitch track is about 1.41 times the
    // frequency of the low end. Flat speech would stay under that.
    EXPECT_GE(sounds::PitchRangeSemitones(sounds::PitchTrack(*start, kRate)), 6) << v << "/gameStart";
    for (int n = 1; n <= 9; ++n) {
      const std::string clip = std::string("Sounds/") + v + "/good" + std::to_string(n);
      const auto pcm = Decode(kResources / (clip + ".ogg"));
      ASSERT_TRUE(pcm) << clip;
      EXPECT_GE(sounds::PitchRangeSemitones(sounds::PitchTrack(*pcm, kRate)), 6) << clip;
    }
  }
}

// The award in the real engine with the game's voice priority: the praise
// starts with the fanfare over the level music. Each file's level in the
// speech band (300-3400 Hz), scaled by what the sound log says it plays at:
// the praise stands 10 dB or more above the rest, and the fanfare plays at
// its own level, not ducked under the praise.
TEST(BuiltSounds, PraiseStandsClearAndTheFanfareIsHeardAtItsOwnLevel) {
  // A lambda that returns a value cannot use ASSERT, so a failed decode is recorded by EXPECT and
  // stands in as 0 dB.
  auto band = [](const std::string& clip) {
    const auto pcm = Decode(kResources / (clip + ".ogg"));
    EXPECT_TRUE(pcm) << clip;
    return pcm ? sounds::PowerMeanDb(sounds::BandLevels(*pcm, 1, kRate, 300, 3400, 0.1)) : 0.0;
  };
  // Decode opens and closes the mixer on every call, so all the files are measured before the
  // simulation is created.
  const double fanfare = band("Sounds/award"), music = band("Music/level");
  std::map<std::string, double> praise;
  for (const auto& clip : BuiltSounds())
    if (clip.find("/good") != std::string::npos) praise[clip] = band(clip);

  // The resource root comes first, as the clips below are named relative to it.
  engine::Resources::SetRoot(TS_TEST_ASSET_DIR);
  game::RegisterGameTypes();
  game::ConfigureVoiceDucking();
  engine::Simulation::Config c;
  c.step = 1.0 / 60;
  engine::Simulation sim(c);
  auto& sm = engine::SoundManager::Get();
  sm.RegisterPlaylist({"level_Net1", {engine::AudioClip::FromResource("Music/level")}});
  sm.PlayPlaylist("level_Net1");
  // The music gets a second to itself, so it is already playing when the praise and fanfare are
  // queued.
  sim.RunFor(1.0);
  auto* voice = engine::SceneObject::Create("Voice")->Add<engine::AudioSource>();
  voice->clip = engine::AudioClip::FromResource("Sounds/MA/good4");
  // The voice and the fanfare get the same 0.3 s delay so that they start together, which is the
  // case under test.
  voice->PlayAfter(0.3f);
  sm.PlaySound("Sounds/award", 1, 0.3f);
  // Taken before the clock moves on. The run of 0.6 s then ends 0.3 s after the start, so the log
  // already covers the moment 0.2 s in that is asked for below.
  const double start = sim.time() + 0.3;
  sim.RunFor(0.6);
  const auto musicGain = engine::SoundLog::LevelAt("Music/level", start + 0.2);
  const auto jingleGain = engine::SoundLog::LevelAt("Sounds/award", start + 0.2);
  ASSERT_TRUE(musicGain && jingleGain);
  // -12 dB is a gain of about 0.25.
  EXPECT_NEAR(Db(*musicGain), -12, 0.2) << "the music makes room";
  EXPECT_NEAR(Db(*jingleGain), 0, 0.2) << "the fanfare plays at its own level";
  // Gains in dB are added to each file's level, but two sounds together add as powers: two at -30
  // dB make about -27 dB, not -60.
  const double rest = 10 * std::log10(std::pow(10.0, (music + Db(*musicGain)) / 10) +
                                      std::pow(10.0, (fanfare + Db(*jingleGain)) / 10));
  // One praise is played to get the gains; all 18 are then held against the same background.
  for (const auto& [clip, level] : praise) EXPECT_GE(level - rest, 10) << clip;
  EXPECT_EQ(praise.size(), 18u);
  sim.RunFor(3);
  EXPECT_FLOAT_EQ(*engine::SoundLog::LevelAt("Music/level", sim.time()), 1) << "the music comes back";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Speaking, playing and encoding again makes every file byte for byte.
TEST(BuiltSounds, MakingThemAgainGivesTheSameBytes) {
  const fs::path root = fs::temp_directory_path() / ("twinspot-sounds-" + std::to_string(getpid()));
  // Process ids are reused, so a folder left by an earlier run may have the same name.
  fs::remove_all(root);
  // The arguments are positional and must stay in the order the script expects. The quotes keep a
  // path with spaces in one piece.
  const std::string command = std::string("'") + TS_SOUND_SCRIPT + "' '" + TS_SCORE_TOOL + "' '" +
                              (root / "work").string() + "' '" + (root / "out").string() + "' '" +
                              TS_SOUND_FONT + "' '" + TS_FLUIDSYNTH + "' '" + TS_LOUDNESS_TOOL + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto built = BuiltSounds();
  for (const auto& b : built) {
    const fs::path again = root / "out" / (b + ".ogg");
    ASSERT_TRUE(fs::exists(again)) << b;
    // Compared inside EXPECT_TRUE so that a mismatch prints the name instead of two whole binary
    // files.
    EXPECT_TRUE(ReadFile(again) == ReadFile(kResources / (b + ".ogg"))) << b << " differs";
  }
  fs::remove_all(root);
}

}  // namespace
