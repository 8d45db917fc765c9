// Music and long voices decoded as they play, on the game's built sounds.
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
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_log.h"
#include "engine/audio/sound_manager.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/resources.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSystem;
using engine::SoundManager;
using engine::VorbisStream;

// Checks streamed playback from the bottom up. Some tests drive VorbisStream directly, pulling
// samples through Pull and comparing them across a loop or with SDL_mixer's whole decode, and
// another holds Mixer::Load to the same SDL_mixer reference. The StreamedPlayback tests play
// through SoundManager on a simulation stepped by hand and judge the result by AudioSystem's
// stream and byte counts and by SoundLog. The SDL audio subsystem and the resource root are
// process-wide, so tests set them up before use and put them back afterwards.
const std::string kAssets = TS_BUILD_ASSET_DIR;
const std::string kAward = kAssets + "/resources/Sounds/award.ogg";  // 2.4 s, mono 44.1 kHz

// Frames of 16-bit stereo from a stream, pulled in pieces of `piece` bytes as
// the mixer would.
std::vector<int16_t> Pull(VorbisStream& s, size_t frames, int piece) {
  std::vector<int16_t> out(frames * 2);
  auto* bytes = reinterpret_cast<uint8_t*>(out.data());
  const size_t total = out.size() * 2;
  // The last piece is cut to what is left, so Fill never writes past the buffer when `piece` does
  // not divide the total.
  for (size_t at = 0; at < total; at += static_cast<size_t>(piece))
    s.Fill(bytes + at, static_cast<int>(std::min(total - at, static_cast<size_t>(piece))));
  return out;
}

TEST(VorbisStream, ProbeReadsTheLengthWithoutDecoding) {
  auto info = VorbisStream::Probe(kAssets + "/resources/Music/home.ogg");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->rate, 44100);
  EXPECT_EQ(info->channels, 1);
  EXPECT_GT(info->seconds, 30.0);
  EXPECT_NEAR(info->seconds, static_cast<double>(info->frames) / 44100, 1e-9);

  // The process id keeps test processes running side by side from overwriting each other's file.
  const fs::path junk = fs::temp_directory_path() / ("twinspot-junk-" + std::to_string(getpid()) + ".ogg");
  // An empty file, one that has the Ogg magic but no valid page, and one longer than a page header
  // with no magic at all.
  for (const std::string& bytes :
       {std::string(), std::string("OggS not really"), std::string(5000, '\x7f')}) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Probe reads them; each round truncates the last one's content.
    std::ofstream(junk, std::ios::binary) << bytes;
    EXPECT_FALSE(VorbisStream::Probe(junk.string())) << bytes.size() << " bytes";
    auto opened = VorbisStream::Open(junk.string(), 44100, AUDIO_S16SYS, 2, false);
    EXPECT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().empty());
  }
  fs::remove(junk);
  EXPECT_FALSE(VorbisStream::Probe(kAssets + "/nowhere.ogg"));
}

// A looping stream goes from its last sample to its first with nothing
// dropped or repeated, whatever the size of the pieces the mixer asks for.
TEST(VorbisStream, LoopSeamIsSampleExact) {
  const auto info = VorbisStream::Probe(kAward);
  ASSERT_TRUE(info);
  // The stream is opened at the clip's own 44.1 kHz, so one pass gives exactly this many output
  // frames and n is the loop's period.
  const auto n = static_cast<size_t>(info->frames);
  // At 4 bytes a frame these are 1024, 1025 and 441 frames, so the seam falls at different places
  // inside a piece.
  for (int piece : {4096, 4100, 1764}) {
    auto opened = VorbisStream::Open(kAward, 44100, AUDIO_S16SYS, 2, true);
    ASSERT_TRUE(opened.ok()) << opened.error();
    auto& s = *opened;
    // Two whole passes and 500 frames of a third, which is why two loops are expected.
    const auto out = Pull(*s, 2 * n + 500, piece);
    EXPECT_EQ(s->loops(), 2) << piece;
    EXPECT_FALSE(s->finished());
    // Covers the second pass and the start of the third, each against the first: i = n compares
    // frame 2n with frame 0.
    for (size_t i = 0; i < n + 500; ++i) {
      ASSERT_EQ(out[2 * (n + i)], out[2 * (i % n)]) << "frame " << n + i << ", pieces of " << piece;
      ASSERT_EQ(out[2 * (n + i)], out[2 * (n + i) + 1]) << "mono goes to both sides";
    }
  }
}

// Played once, the stream is the whole clip's decode, then silence.
TEST(VorbisStream, OnceMatchesTheWholeDecodeThenSilence) {
  // Override priority beats an SDL_AUDIODRIVER set in the environment, and the hint has to be in
  // place before the subsystem starts.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  Mix_Chunk* whole = Mix_LoadWAV(kAward.c_str());
  ASSERT_TRUE(whole) << Mix_GetError();
  // alen counts bytes, and a 16-bit stereo frame takes 4.
  const size_t n = whole->alen / 4;
  const auto* ref = reinterpret_cast<const int16_t*>(whole->abuf);
  auto opened = VorbisStream::Open(kAward, 44100, AUDIO_S16SYS, 2, false);
  ASSERT_TRUE(opened.ok()) << opened.error();
  auto& s = *opened;
  const auto out = Pull(*s, n + 3000, 4096);
  EXPECT_TRUE(s->finished());
  EXPECT_EQ(s->loops(), 0);
  int worst = 0;
  for (size_t i = 0; i < 2 * n; ++i) worst = std::max(worst, std::abs(out[i] - ref[i]));
  EXPECT_LE(worst, 2) << "the decoders agree to a couple of steps in 32768";
  for (size_t i = 2 * n; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "frame " << i / 2;
  // ref points into this chunk's buffer, so it is freed only after the comparison.
  Mix_FreeChunk(whole);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A WAV file of 16-bit mono at 22.05 kHz: a ramp, so a dropped or doubled
// sample shows.
std::string WriteWav(const std::string& path) {
  const uint32_t frames = 1500, rate = 22050, data = frames * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data header make 36, plus the samples.
  u32(36 + data);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(data);
  // Runs from -15000 to 1499 * 20 - 15000 = 14980, inside the 16-bit range. The unsigned
  // subtraction wraps for i below 750, and the cast to int16_t brings the negative value back.
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(i * 20 - 15000)));
  return path;
}

// Effects decode whole in the device's format as SDL_mixer decodes them: an
// Ogg Vorbis effect, and a WAV file of another rate and channel count.
TEST(MixerLoad, DecodesLikeSdlMixer) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  const std::string wav =
      WriteWav((fs::temp_directory_path() / ("ts-ramp-" + std::to_string(getpid()) + ".wav")).string());
  const std::vector<std::string> files{kAward, kAssets + "/resources/Sounds/pop.ogg", wav};
  std::vector<std::vector<uint8_t>> reference;
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  for (const auto& f : files) {
    Mix_Chunk* c = Mix_LoadWAV(f.c_str());
    ASSERT_TRUE(c) << f << ": " << Mix_GetError();
    // Copied out, since the chunk and its buffer are freed on the next line.
    reference.emplace_back(c->abuf, c->abuf + c->alen);
    Mix_FreeChunk(c);
  }
  // The reference device is closed before the engine's mixer opens its own.
  Mix_CloseAudio();
  engine::Mixer mixer;
  ASSERT_TRUE(mixer.Open(44100, 1024, 2).ok());
  for (size_t i = 0; i < files.size(); ++i) {
    auto ours = mixer.Load(files[i]);
    ASSERT_TRUE(ours.ok()) << files[i] << ": " << ours.error();
    // Must stop the test on a mismatch: the loop below indexes both buffers by the reference's
    // size.
    ASSERT_EQ(ours->bytes.size(), reference[i].size()) << files[i];
    const auto* a = reinterpret_cast<const int16_t*>(ours->bytes.data());
    const auto* b = reinterpret_cast<const int16_t*>(reference[i].data());
    int worst = 0;
    for (size_t k = 0; k < reference[i].size() / 2; ++k) worst = std::max(worst, std::abs(a[k] - b[k]));
    EXPECT_LE(worst, 2) << files[i];
  }
  mixer.Close();
  fs::remove(wav);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

class StreamedPlayback : public testing::Test {
 protected:
  void SetUp() override {
    // The root is global, so it is kept for TearDown to restore; the new one is set before the
    // simulation is built.
    previous_ = engine::Resources::Root();
    engine::Resources::SetRoot(kAssets);
    engine::Simulation::Config c;
    // A tenth of a second per step, so Step(10) is one second of game time.
    c.step = 0.1;
    c.useBackend = false;
    sim_ = std::make_unique<engine::Simulation>(c);
  }
  void TearDown() override {
    // The simulation goes first, while the root it ran with is still set; then the priority rules
    // are cleared so that one test's ducking does not reach the next.
    sim_.reset();
    SoundManager::Get().SetVoicePriority({});
    engine::Resources::SetRoot(previous_);
  }
  static engine::AudioClipRef Clip(const std::string& path) { return AudioClip::FromResource(path); }
  std::string previous_;
  std::unique_ptr<engine::Simulation> sim_;
};

// Tracks and long voices stream; short effects stay decoded for quick replays.
TEST_F(StreamedPlayback, LongClipsStreamShortOnesDecodeWhole) {
  struct Case {
    const char* path;
    bool streamed;
  };
  for (const Case& c :
       {Case{"Music/home", true}, Case{"Sounds/MA/gameStart", false}, Case{"Sounds/NeedToHelp", true},
        Case{"Sounds/award", true}, Case{"Sounds/pop", false}, Case{"Sounds/CA/good7", false}}) {
    EXPECT_EQ(AudioSystem::Get().IsStreamed(Clip(c.path)), c.streamed) << c.path;
    EXPECT_TRUE(AudioSystem::Get().ClipLength(Clip(c.path))) << c.path;
  }
}

// A cross-fade between two streamed tracks holds two decoders and no samples;
// the sound log and the duck under a voice read as they do for decoded clips.
TEST_F(StreamedPlayback, CrossFadeAndDuckOnStreamedTracks) {
  auto& sm = SoundManager::Get();
  auto& audio = AudioSystem::Get();
  // The -10 is the duck in decibels, checked below as a level of 10^(-10/20), about 0.316.
  sm.SetVoicePriority({{"Sounds/MA/", "Sounds/NeedToHelp"}, {}, -10, 0.05f, 0.3f});
  sm.SetCrossDuration(1.0f);
  sm.RegisterPlaylist({"Home", {Clip("Music/home")}});
  sm.RegisterPlaylist({"Level_Map", {Clip("Music/map")}});
  sm.PlayPlaylist("Home");
  sim_->Step(5);
  EXPECT_EQ(audio.StreamCount(), 1u);
  sm.PlayPlaylist("Level_Map");
  // 0.2 s into a 1 s fade, so both tracks are still sounding.
  sim_->Step(2);
  EXPECT_EQ(audio.StreamCount(), 2u) << "both tracks sound during the cross-fade";
  // Even as 16-bit mono at 44.1 kHz, 30 s of music would take about 2.6 MB, far above this limit.
  EXPECT_LT(audio.DecodedBytes(), 64u * 1024) << "no track is decoded whole";
  // Brings the total to 1.2 s, past the end of the fade.
  sim_->Step(10);
  EXPECT_EQ(audio.StreamCount(), 1u);
  EXPECT_FALSE(Clip("Music/home")->native) << "the faded track is let go";

  sm.PlaySound("Sounds/NeedToHelp");  // a long voice: streamed
  sim_->Step(2);
  EXPECT_EQ(audio.StreamCount(), 2u);
  // A missing log entry reads as -1, which is outside the tolerance and fails the check.
  EXPECT_NEAR(engine::SoundLog::LevelAt("Music/map", engine::Time::timeAsDouble()).value_or(-1),
              std::pow(10.0, -0.5), 0.01);
  // Long enough for the voice to end, so its stream closes and the music returns to full level.
  sim_->RunFor(7);
  EXPECT_EQ(audio.StreamCount(), 1u);
  EXPECT_NEAR(engine::SoundLog::LevelAt("Music/map", engine::Time::timeAsDouble()).value_or(-1), 1.0, 0.01);
  int musicStarts = 0;
  for (const auto& e : engine::SoundLog::Entries())
    if (e.kind == engine::SoundKind::Music) ++musicStarts;
  // One start for each playlist; ducking and recovering must not log the music as started again.
  EXPECT_EQ(musicStarts, 2);
  sm.StopAll();
  // The count is read after a step, which gives the audio system a turn to let the stopped streams
  // go.
  sim_->Step(1);
  EXPECT_EQ(audio.StreamCount(), 0u);
}

// Another pitch needs the whole clip to resample: it is decoded for that voice.
TEST_F(StreamedPlayback, PitchedStreamedClipPlays) {
  auto& audio = AudioSystem::Get();
  auto h = SoundManager::Get().PlaySound("Sounds/award", 1, 0, 1.5f);
  ASSERT_TRUE(h.valid());
  EXPECT_EQ(audio.StreamCount(), 0u);
  // 2.4 s of 16-bit stereo at 44.1 kHz is about 413 KB, so passing 300 KB shows that the clip
  // itself was decoded, not just a small buffer.
  EXPECT_GT(audio.DecodedBytes(), 300u * 1024);
  // The voice lasts 2.4 / 1.5 = 1.6 s, so 2 s outlasts it; at normal pitch it would still be
  // playing.
  sim_->RunFor(2);
  EXPECT_FALSE(h.playing()) << "2.4 s at 1.5 times the speed";
}

}  // namespace
