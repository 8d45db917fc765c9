/*
 * Runs the engine's audio on a stepped game clock and checks what the sound log, the voice count
 * and the playing handles report. The AudioTest fixture writes short WAV files into a temporary
 * folder, points the resource root at it and builds a Simulation with the step a test asks for.
 * Many tests use a step of 0.125 s, so a sound's end falls between known frames and start times
 * can be worked out by hand. DuckTest adds a fixed scene of music, praise and fanfare on top, and
 * two parameterised suites run one body over a table of cases.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_log.h"
#include "engine/audio/sound_manager.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_object.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::SceneObject;
using engine::SoundKind;
using engine::SoundLog;
using engine::SoundManager;
using engine::SoundSilence;

// A low rate keeps the files small: 2 s is 16000 samples, or 32000 bytes of data.
constexpr int kRate = 8000;

// A mono 16-bit WAV of a quiet tone, `seconds` long.
void WriteWav(const fs::path& file, double seconds) {
  // For 0.3 s this gives 2400 samples; rounding keeps a product just under a whole number from
  // losing a sample.
  const auto samples = static_cast<uint32_t>(std::lround(seconds * kRate));
  std::ofstream out(file, std::ios::binary);
  // Bytes go out in the machine's own order, which matches the little-endian fields of WAV on a
  // little-endian host.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
  // samples. For 0.3 s that is 36 + 4800 = 4836.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  // The format block is 16 bytes: PCM, one channel, 8000 frames a second, 16000 bytes a second, 2
  // bytes a frame, 16 bits a sample.
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // A phase of 0.3 radians a sample at 8000 Hz is a tone of about 382 Hz, peaking at 3000 out of
  // 32767.
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.3))));
}

// A temporary asset folder with a few tiny sounds and a run of the engine on it.
class AudioTest : public testing::Test {
 protected:
  // The lengths matter, since the tests compute start and end times from them. Changing one here
  // means working those times out again.
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    root_ = fs::temp_directory_path() / ("twinspot-audio-" + std::to_string(getpid()));
    fs::create_directories(root_ / "resources/Sounds");
    fs::create_directories(root_ / "scenes");
    WriteWav(root_ / "resources/Sounds/star.wav", 0.3);
    WriteWav(root_ / "resources/Sounds/trackA.wav", 0.3);
    WriteWav(root_ / "resources/Sounds/trackB.wav", 0.2);
    WriteWav(root_ / "resources/Sounds/long.wav", 2.0);
    fs::create_directories(root_ / "resources/Sounds/MA");
    WriteWav(root_ / "resources/Sounds/MA/hello.wav", 0.8);
    WriteWav(root_ / "resources/Sounds/award.wav", 2.0);
    engine::Resources::SetRoot(root_.string());
  }
  void TearDown() override {
    // The run goes first, while its sound files still exist. The voice priority is cleared because
    // the sound manager is a singleton and a DuckTest setting would otherwise reach the next test.
    sim_.reset();
    SoundManager::Get().SetVoicePriority({});
    std::error_code ec;
    // With an error code the removal reports failure instead of throwing out of the teardown.
    fs::remove_all(root_, ec);
  }

  // Builds the run a test works on; the fixture owns it. Meant to be called once per test: a
  // second call would construct the new Simulation before the old one is destroyed.
  engine::Simulation& Sim(double step = 1.0 / 60.0, bool window = false) {
    engine::Simulation::Config c;
    c.step = step;
    c.useBackend = window;
    sim_ = std::make_unique<engine::Simulation>(c);
    return *sim_;
  }

  // Paths are relative to the resources folder and have no extension. The tests count on equal
  // paths giving the same clip object, for example when they look at its native data after
  // playback.
  static engine::AudioClipRef Clip(const std::string& path) { return AudioClip::FromResource(path); }

  // Returns copies in log order, so a result stays as it was while the log grows.
  static std::vector<engine::SoundLogEntry> MusicEntries() {
    std::vector<engine::SoundLogEntry> out;
    for (const auto& e : SoundLog::Entries())
      if (e.kind == SoundKind::Music) out.push_back(e);
    return out;
  }

  fs::path root_;
  std::unique_ptr<engine::Simulation> sim_;
};

TEST_F(AudioTest, HeadlessRunsOpenTheDummyDevice) {
  // Capturing starts before the run is built, so messages from its start-up are seen too.
  engine::LogCapture log;
  auto& sim = Sim(1.0 / 60.0, true);
  EXPECT_TRUE(engine::AudioSystem::Get().deviceOpen());
  // The device itself waits for the first sound.
  EXPECT_FALSE(log.ContainsSubstring("audio: dummy driver"));
  // Asking for a length is enough to open the device, before anything is played.
  auto length = engine::AudioSystem::Get().ClipLength(Clip("Sounds/trackA"));
  EXPECT_TRUE(log.ContainsSubstring("audio: dummy driver"));
  ASSERT_TRUE(length.has_value());
  // The tolerance of 2 ms is 16 samples at the test rate.
  EXPECT_NEAR(*length, 0.3, 0.002);
  SoundManager::Get().PlaySound("Sounds/trackA");
  sim.Step(1);
  ASSERT_EQ(SoundLog::Entries().size(), 1u);
  EXPECT_TRUE(SoundLog::Entries()[0].audible);
}

TEST_F(AudioTest, DelayedOneShotIsLoggedAtTheFrameItStarts) {
  auto& sim = Sim();
  // Six steps of 1/60 s bring the clock to 0.1 s. A delay of 0.3 s is 18 more frames, so the start
  // is due at frame 24, or 0.4 s: 17 steps are one too few and the next one logs it.
  sim.Step(6);
  auto h = SoundManager::Get().PlaySound("Sounds/star", 0.7f, 0.3f);
  EXPECT_TRUE(h.playing());
  EXPECT_TRUE(SoundLog::Entries().empty());
  sim.Step(17);
  EXPECT_TRUE(SoundLog::Entries().empty());
  sim.Step(1);
  ASSERT_EQ(SoundLog::Entries().size(), 1u);
  const auto& e = SoundLog::Entries()[0];
  EXPECT_EQ(e.path, "Sounds/star");
  EXPECT_EQ(e.frame, 24u);
  EXPECT_NEAR(e.time, 0.4, 1e-9);
  EXPECT_TRUE(e.audible);
  EXPECT_EQ(e.kind, SoundKind::Effect);
  EXPECT_FLOAT_EQ(e.volume, 0.7f);
  // It lasts its own length on the game clock, whatever the wall clock does.
  sim.RunFor(0.25);
  // Started at 0.4 s and 0.3 s long, it ends at 0.7 s: still playing at about 0.65 s, over at
  // about 0.75 s.
  EXPECT_TRUE(h.playing());
  sim.RunFor(0.1);
  EXPECT_FALSE(h.playing());
}

TEST_F(AudioTest, MissingClipIsReportedOnceAndLoggedSilent) {
  engine::LogCapture log;
  auto& sim = Sim();
  auto first = SoundManager::Get().PlaySound("Sounds/nothing");
  auto second = SoundManager::Get().PlaySound("Sounds/nothing");
  sim.Step(2);
  EXPECT_FALSE(first.valid());
  EXPECT_FALSE(second.playing());
  // Both attempts are logged, although the load error below is reported a single time.
  ASSERT_EQ(SoundLog::Entries().size(), 2u);
  for (const auto& e : SoundLog::Entries()) {
    EXPECT_FALSE(e.audible);
    EXPECT_EQ(e.silence, SoundSilence::LoadFailed);
  }
  size_t reports = 0;
  for (const auto& t : log.Texts())
    reports += t.find("cannot load sound \"Sounds/nothing\"") != std::string::npos;
  EXPECT_EQ(reports, 1u);
}

// One way of starting a source and what is expected of it. Audible and playing are separate: a
// muted source plays on unheard.
struct SourceCase {
  const char* name;
  std::function<void(SceneObject*, AudioSource*)> play;
  bool audible;
  SoundSilence silence;
  bool playing;
};

// GoogleTest finds this by argument type and uses it to name the case in failure messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class SourceLog : public AudioTest, public testing::WithParamInterface<SourceCase> {};

TEST_P(SourceLog, EntryTellsWhetherItWasHeard) {
  const SourceCase& c = GetParam();
  auto& sim = Sim();
  SceneObject* obj = SceneObject::Create("Voice");
  auto* src = obj->Add<AudioSource>();
  src->clip = Clip("Sounds/star");
  c.play(obj, src);
  // One step is enough even for the case with a 0.3 s delay: a disabled source is logged as silent
  // without waiting for the delay to pass.
  sim.Step(1);
  ASSERT_EQ(SoundLog::Entries().size(), 1u);
  const auto& e = SoundLog::Entries()[0];
  // Compared with the source's current clip, because the MissingClip case swaps it.
  EXPECT_EQ(e.path, src->clip->path);
  EXPECT_EQ(e.kind, SoundKind::Source);
  EXPECT_EQ(e.source, "Voice");
  EXPECT_EQ(e.audible, c.audible);
  EXPECT_EQ(e.silence, c.silence);
  EXPECT_EQ(src->playing(), c.playing);
  EXPECT_EQ(src->isAudible(), c.audible);
}

// Mute and zero volume silence a source that still counts as playing, while a disabled source, an
// inactive object or a missing clip leaves nothing playing.
INSTANTIATE_TEST_SUITE_P(Sources, SourceLog,
                         testing::Values(SourceCase{"Plain", [](SceneObject*, AudioSource* s) { s->Play(); },
                                                    true, SoundSilence::None, true},
                                         SourceCase{"Muted",
                                                    [](SceneObject*, AudioSource* s) {
                                                      s->mute = true;
                                                      s->Play();
                                                    },
                                                    false, SoundSilence::Muted, true},
                                         SourceCase{"ZeroVolume",
                                                    [](SceneObject*, AudioSource* s) {
                                                      s->volume = 0;
                                                      s->Play();
                                                    },
                                                    false, SoundSilence::ZeroVolume, true},
                                         SourceCase{"DisabledSource",
                                                    [](SceneObject*, AudioSource* s) {
                                                      s->SetEnabled(false);
                                                      s->PlayAfter(0.3f);
                                                    },
                                                    false, SoundSilence::Disabled, false},
                                         SourceCase{"InactiveObject",
                                                    [](SceneObject* o, AudioSource* s) {
                                                      o->SetActive(false);
                                                      s->PlayOnce(s->clip);
                                                    },
                                                    false, SoundSilence::Disabled, false},
                                         SourceCase{"MissingClip",
                                                    [](SceneObject*, AudioSource* s) {
                                                      s->clip = AudioClip::FromResource("Sounds/missing");
                                                      s->Play();
                                                    },
                                                    false, SoundSilence::LoadFailed, false}),
                         [](const testing::TestParamInfo<SourceCase>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST_F(AudioTest, SourcePlaybackFollowsTheGameClock) {
  auto& sim = Sim(0.125);
  SceneObject* obj = SceneObject::Create("Music");
  auto* src = obj->Add<AudioSource>();
  src->clip = Clip("Sounds/trackA");
  src->Play();
  // The clip lasts 0.3 s: two steps reach 0.25 s, the third reaches 0.375 s and is past the end.
  sim.Step(2);
  EXPECT_TRUE(src->playing());
  sim.Step(1);
  EXPECT_FALSE(src->playing());

  src->loop = true;
  src->mute = true;
  src->Play();
  // Five seconds is more than sixteen passes of the clip, so still playing shows that a muted
  // source keeps looping.
  sim.RunFor(5);
  EXPECT_TRUE(src->playing());
  EXPECT_FALSE(src->isAudible());
  // Unmuting is heard at once, without a new start.
  src->mute = false;
  EXPECT_TRUE(src->isAudible());
  // The count is taken after unmuting and must not grow, since a new entry would mean a restart.
  const size_t starts = SoundLog::Entries().size();
  sim.Step(1);
  EXPECT_EQ(SoundLog::Entries().size(), starts);

  obj->SetActive(false);
  // Checked without a step in between: deactivating the object ends playback at once.
  EXPECT_FALSE(src->playing());
  obj->SetActive(true);
  src->PlayOnce(Clip("Sounds/trackB"), 0.5f);
  // A one-shot leaves the source's own clip in place.
  EXPECT_EQ(src->clip, Clip("Sounds/trackA"));
  EXPECT_FLOAT_EQ(SoundLog::Entries().back().volume, 0.5f);
  // The one-shot lasts 0.2 s and one step is 0.125 s, so a voice count of zero comes from the
  // removal and not from the clip running out.
  SceneObject::Remove(obj);
  sim.Step(1);
  EXPECT_EQ(engine::AudioSystem::Get().VoiceCount(), 0u);
}

TEST_F(AudioTest, PitchChangesTheLength) {
  auto& sim = Sim(0.125);
  // The arguments after the path are volume, delay and pitch. At pitch 2 the 2 s clip lasts 1 s
  // and is over at 1.125 s, when the plain one still has 0.875 s to go.
  auto fast = SoundManager::Get().PlaySound("Sounds/long", 1, 0, 2);
  auto plain = SoundManager::Get().PlaySound("Sounds/long");
  sim.RunFor(1.125);
  EXPECT_FALSE(fast.playing());
  EXPECT_TRUE(plain.playing());
}

TEST_F(AudioTest, PlaylistAdvancesAndWraps) {
  auto& sim = Sim(0.125);
  auto& sm = SoundManager::Get();
  sm.RegisterPlaylist({"Home", {Clip("Sounds/trackA"), Clip("Sounds/trackB")}});
  ASSERT_TRUE(sm.PlayPlaylist("Home"));
  sim.RunFor(1.5);
  const auto music = MusicEntries();
  // A lasts 0.3 s and B 0.2 s; each next track starts at the first frame after the end.
  const std::vector<std::pair<std::string, double>> expected{{"Sounds/trackA", 0.0},
                                                             {"Sounds/trackB", 0.375},
                                                             {"Sounds/trackA", 0.625},
                                                             {"Sounds/trackB", 1.0},
                                                             {"Sounds/trackA", 1.25}};
  // A wrong count ends the test here, before the loop indexes both lists.
  ASSERT_EQ(music.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(music[i].path, expected[i].first) << i;
    EXPECT_NEAR(music[i].time, expected[i].second, 1e-9) << i;
    EXPECT_TRUE(music[i].audible);
  }
  EXPECT_EQ(sm.currentPlaylist(), "Home");
  // The last start, at 1.25 s, runs to 1.55 s, so at 1.5 s the first track is still the current
  // one.
  EXPECT_EQ(sm.currentTrack(), 0);
}

TEST_F(AudioTest, CrossFadeOverlapsTheNextTrack) {
  auto& sim = Sim(0.125);
  auto& sm = SoundManager::Get();
  // The fade is exactly one step long, so a single step is enough to finish it in the checks
  // below.
  sm.SetCrossDuration(0.125f);
  sm.RegisterPlaylist({"Home", {Clip("Sounds/trackA"), Clip("Sounds/long")}});
  sm.RegisterPlaylist({"Level_Map", {Clip("Sounds/star")}});
  sm.PlayPlaylist("Home");
  // The second track comes in 0.125 s before the first ends, at the first frame from 0.175 s on.
  sim.RunFor(0.25);
  ASSERT_EQ(MusicEntries().size(), 2u);
  EXPECT_NEAR(MusicEntries().back().time, 0.25, 1e-9);
  // Both sound while the first fades out.
  EXPECT_EQ(engine::AudioSystem::Get().VoiceCount(), 2u);
  // At 0.375 s the first track, which ended at 0.3 s, has given up its voice.
  sim.Step(1);
  EXPECT_EQ(engine::AudioSystem::Get().VoiceCount(), 1u);

  // Switching playlists starts the new track and the fade of the old one within the call, so log
  // and voice count change before the next step.
  sm.PlayPlaylist("Level_Map");
  EXPECT_EQ(MusicEntries().back().path, "Sounds/star");
  EXPECT_EQ(engine::AudioSystem::Get().VoiceCount(), 2u);
  sim.Step(1);
  EXPECT_EQ(engine::AudioSystem::Get().VoiceCount(), 1u);
  // An unknown name returns false and leaves the current playlist sounding.
  EXPECT_FALSE(sm.PlayPlaylist("Nowhere"));
  EXPECT_TRUE(sm.IsMusicPlaying());
}

// Tracks are long; only those still sounding keep their decoded samples.
TEST_F(AudioTest, MusicOfAnEndedPlaylistIsReleasedAndComesBack) {
  auto& sim = Sim(0.125);
  auto& sm = SoundManager::Get();
  // The fade is two steps long: the switch at 0.125 s leaves the old track fading until 0.375 s.
  // The first check falls at 0.25 s, the second at 0.625 s.
  sm.SetCrossDuration(0.25f);
  sm.RegisterPlaylist({"Home", {Clip("Sounds/long")}});
  sm.RegisterPlaylist({"Level_Map", {Clip("Sounds/trackA"), Clip("Sounds/trackB")}});
  sm.PlaySound("Sounds/star");
  sm.PlayPlaylist("Home");
  sim.Step(1);
  EXPECT_TRUE(Clip("Sounds/long")->native);
  sm.PlayPlaylist("Level_Map");
  sim.Step(1);
  EXPECT_TRUE(Clip("Sounds/long")->native) << "still fading out";
  sim.Step(3);
  EXPECT_FALSE(Clip("Sounds/long")->native);
  // These short tracks cross-fade into each other during the wait, so the check asks which one is
  // current instead of assuming it.
  EXPECT_TRUE(Clip(sm.currentTrack() == 0 ? "Sounds/trackA" : "Sounds/trackB")->native);
  // Short sounds are replayed often: they stay decoded; a long one played as
  // an effect or by a source goes like a track.
  EXPECT_TRUE(Clip("Sounds/star")->native);
  // Written during the run, since no other test needs it; the file just has to exist before its
  // clip is first loaded.
  WriteWav(root_ / "resources/Sounds/speech.wav", 3.5);
  sm.PlaySound("Sounds/speech");
  sim.Step(2);
  EXPECT_TRUE(Clip("Sounds/speech")->native);
  // Together with the two steps above this is about 3.85 s, past the clip's 3.5 s.
  sim.RunFor(3.6);
  EXPECT_FALSE(Clip("Sounds/speech")->native);
  EXPECT_TRUE(Clip("Sounds/star")->native);

  // Playing the released track again has to load it again; the checks that follow need no step.
  sm.PlayPlaylist("Home");
  EXPECT_TRUE(sm.IsMusicPlaying());
  EXPECT_EQ(MusicEntries().back().path, "Sounds/long");
  EXPECT_TRUE(MusicEntries().back().audible);
  EXPECT_NEAR(*engine::AudioSystem::Get().ClipLength(Clip("Sounds/long")), 2.0, 0.002);
}

TEST_F(AudioTest, MusicMuteAndVolume) {
  auto& sim = Sim(0.125);
  auto& sm = SoundManager::Get();
  sm.RegisterPlaylist({"Home", {Clip("Sounds/trackA"), Clip("Sounds/trackB")}});
  sm.MuteMusic();
  sm.PlayPlaylist("Home");
  // Muted music keeps its place in the playlist: it plays, but is not audible, and its log entry
  // says why.
  EXPECT_TRUE(sm.IsMusicPlaying());
  EXPECT_FALSE(sm.IsMusicAudible());
  EXPECT_EQ(MusicEntries().back().silence, SoundSilence::Muted);
  sm.UnmuteMusic();
  EXPECT_TRUE(sm.IsMusicAudible());
  sm.SetPlaylistLevel(0);
  // The first track ends at 0.3 s, so the second starts at 0.375 s, while the level is zero. Two
  // entries in all also show that unmuting did not start the first one again.
  sim.RunFor(0.375);
  EXPECT_EQ(MusicEntries().size(), 2u);
  EXPECT_EQ(MusicEntries().back().silence, SoundSilence::ZeroVolume);
  sm.SetPlaylistLevel(0.6f);
  EXPECT_TRUE(sm.IsMusicAudible());
}

TEST_F(AudioTest, EachBusScalesOnlyWhatItCarriesAndAtOnce) {
  auto& sim = Sim(0.125);
  auto& audio = engine::AudioSystem::Get();
  auto& sm = SoundManager::Get();
  sm.RegisterPlaylist({"Home", {Clip("Sounds/award")}});
  sm.SetPlaylistLevel(0.8f);
  sm.PlayPlaylist("Home");
  engine::SceneObject* o = engine::SceneObject::Create("Tune");
  auto* tune = o->Add<AudioSource>();
  tune->clip = Clip("Sounds/long");
  // Puts the source on the music bus, so the music volume set below applies to it and the effects
  // volume does not.
  tune->music = true;
  tune->Play();
  audio.SetBusVolume(engine::AudioBus::Effects, 0.5f);
  sm.PlaySound("Sounds/star", 0.6f);
  // The effect's own 0.6 times the effects bus at 0.5 gives 0.3.
  EXPECT_NEAR(SoundLog::Entries().back().volume, 0.3f, 1e-5);
  engine::SoundManager::SetParentsMusicVolume(0.25f);
  sim.Step(1);
  // The source has volume 1, so the music bus at 0.25 gives 0.25; the playlist at 0.8 gives 0.2.
  // Where the log has no level, the fallback of -1 makes the check fail.
  EXPECT_NEAR(SoundLog::LevelAt("Sounds/long", sim.time()).value_or(-1), 0.25f, 1e-3) << "the source";
  EXPECT_NEAR(SoundLog::LevelAt("Sounds/award", sim.time()).value_or(-1), 0.2f, 1e-3) << "the playlist";
  EXPECT_NEAR(sm.playlistLevel(), 0.8f, 1e-6) << "the playlist's own volume stays";
  // Out-of-range values must end up within 0 to 1. Not-a-number is covered as well: if it were
  // stored, both comparisons would be false and fail.
  for (float bad : {-1.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    audio.SetBusVolume(engine::AudioBus::Effects, bad);
    EXPECT_GE(audio.BusVolume(engine::AudioBus::Effects), 0);
    EXPECT_LE(audio.BusVolume(engine::AudioBus::Effects), 1);
  }
  // The audio system outlives the run, so the reference stays usable. The music bus stood at 0.25
  // until here.
  sim_.reset();
  EXPECT_EQ(audio.BusVolume(engine::AudioBus::Music), 1) << "a new run starts at full volume";
}

TEST_F(AudioTest, StopAllEndsMusicAndEffects) {
  auto& sim = Sim(0.125);
  auto& sm = SoundManager::Get();
  sm.RegisterPlaylist({"Home", {Clip("Sounds/trackA"), Clip("Sounds/trackB")}});
  sm.PlayPlaylist("Home");
  auto effect = sm.PlaySound("Sounds/long");
  // Still waiting for its start at 0.5 s when everything is stopped; the handle must drop it like
  // a sound already playing.
  auto later = sm.PlaySound("Sounds/star", 1, 0.5f);
  sim.Step(1);
  sm.StopAll();
  EXPECT_FALSE(sm.IsMusicPlaying());
  EXPECT_FALSE(effect.playing());
  EXPECT_FALSE(later.playing());
  const size_t entries = SoundLog::Entries().size();
  // Two seconds cover both the delayed start and the point where the playlist would have moved on,
  // so an unchanged log shows that neither happened.
  sim.RunFor(2);
  EXPECT_EQ(SoundLog::Entries().size(), entries);
  EXPECT_EQ(engine::AudioSystem::Get().VoiceCount(), 0u);
  // The playlist is still registered and plays again on request.
  EXPECT_TRUE(sm.PlayPlaylist("Home"));
}

TEST_F(AudioTest, SceneDataSetsTheSourceAndMusicOutlivesTheScene) {
  std::ofstream(root_ / "scenes/First.json") << R"({ "objects": [
    { "name": "Bg", "components": [
      { "type": "AudioSource", "clip": "Sounds/long", "volume": 0.4, "loop": true,
        "playOnActivate": true } ] } ] })";
  std::ofstream(root_ / "scenes/Second.json") << R"({ "objects": [ { "name": "Empty" } ] })";
  auto& sim = Sim(0.125);
  ASSERT_TRUE(sim.Start("First"));
  SoundManager::Get().RegisterPlaylist({"First", {Clip("Sounds/long")}});
  SoundManager::Get().PlayPlaylist("First");
  sim.Step(1);
  // The scene's source comes first, because it starts as its object is activated, before the
  // playlist is asked for.
  ASSERT_EQ(SoundLog::Entries().size(), 2u);
  const auto& bg = SoundLog::Entries()[0];
  EXPECT_EQ(bg.source, "Bg");
  EXPECT_FLOAT_EQ(bg.volume, 0.4f);
  auto* src = sim.Find("Bg")->Get<AudioSource>();
  EXPECT_TRUE(src->loop);
  ASSERT_TRUE(sim.Start("Second"));
  sim.Step(1);
  EXPECT_TRUE(SoundManager::Get().IsMusicPlaying());
  // Both sounds are 2 s long and only a fraction has passed, so the one voice left is the
  // playlist's and the source went with its scene.
  EXPECT_EQ(engine::AudioSystem::Get().VoiceCount(), 1u);
}

TEST_F(AudioTest, AOneTrackPlaylistLoopsSampleForSampleWithoutANewStart) {
  auto& sim = Sim(0.125);
  auto& sm = SoundManager::Get();
  sm.SetCrossDuration(0.5f);
  sm.RegisterPlaylist({"Home", {Clip("Sounds/trackA")}});
  ASSERT_TRUE(sm.PlayPlaylist("Home"));
  // Three seconds is ten passes of the 0.3 s track. The cross-fade time is longer than the track
  // itself, yet the log must show a single start.
  sim.RunFor(3);
  EXPECT_TRUE(sm.IsMusicAudible());
  EXPECT_EQ(MusicEntries().size(), 1u) << "no cross-fade into itself";
  EXPECT_EQ(engine::AudioSystem::Get().VoiceCount(), 1u);
  sm.StopMusic();
  EXPECT_FALSE(sm.IsMusicPlaying());
}

// Praise at 0.8 s (0.8 s long) over the music, with the fanfare starting with it.
class DuckTest : public AudioTest {
 protected:
  // The music runs for 0.5 s before the praise is scheduled 0.3 s ahead, giving 0.8 s; its clip
  // lasts 0.8 s more.
  static constexpr double kVoiceStart = 0.8, kVoiceEnd = 1.6;
  // Decibels to amplitude is 10 to the power of dB / 20: -10 dB gives about 0.316.
  static inline const float kDucked = std::pow(10.0f, -0.5f);  // -10 dB

  // Sets the scene and leaves the clock at 0.5 s with praise and fanfare still ahead. The optional
  // callback runs once the source has its clip but before it is scheduled, so a case can mute or
  // disable it in time.
  void Start(const std::function<void(AudioSource*)>& voice = {}) {
    Sim(0.01);
    auto& sm = SoundManager::Get();
    // In order: path prefixes that count as voice, effects that duck along with the music, the
    // level in dB, then the seconds to go down and to come back.
    sm.SetVoicePriority({{"Sounds/MA/"}, {"Sounds/award"}, -10, 0.05f, 0.3f});
    sm.RegisterPlaylist({"Home", {Clip("Sounds/long")}});
    sm.PlayPlaylist("Home");
    sim_->RunFor(0.5);
    voice_ = SceneObject::Create("Voice")->Add<AudioSource>();
    voice_->clip = Clip("Sounds/MA/hello");
    if (voice) voice(voice_);
    voice_->PlayAfter(0.3f);
    sm.PlaySound("Sounds/award", 1, 0.3f);
    sm.PlaySound("Sounds/star");
  }
  // Answers for past moments too, so tests run to the end first and look back. A path with no
  // level gives -1, which matches no expected value.
  static float At(const std::string& path, double t) { return SoundLog::LevelAt(path, t).value_or(-1); }
  // Finds the first start of a path, even if it is played again later; null if it never started.
  static const engine::SoundLogEntry* Started(const std::string& path) {
    for (const auto& e : SoundLog::Entries())
      if (e.path == path) return &e;
    return nullptr;
  }

  AudioSource* voice_ = nullptr;
};

TEST_F(DuckTest, MusicAndFanfareDuckForThePraiseAndComeBackOverAFewTenths) {
  Start();
  // Runs to 2.7 s. The fanfare started at 0.8 s and lasts 2 s, so it still sounds at the latest
  // moment checked.
  sim_->RunFor(2.2);
  for (const char* ducked : {"Sounds/long", "Sounds/award"}) {
    SCOPED_TRACE(ducked);
    EXPECT_NEAR(At(ducked, kVoiceStart + 0.01), kDucked, 1e-3);
    EXPECT_NEAR(At(ducked, kVoiceEnd - 0.01), kDucked, 1e-3);
    // Half-way back, in decibels, and all the way 0.3 s after the praise.
    EXPECT_NEAR(At(ducked, kVoiceEnd + 0.15), std::pow(10.0f, -0.25f), 0.03);
    // The way back is even in decibels: 0.15 s of 0.3 s leaves -5 dB, about 0.562. At 0.31 s it is
    // one step past the end.
    EXPECT_FLOAT_EQ(At(ducked, kVoiceEnd + 0.31), 1);
  }
  // The way down takes 0.05 s and ends as the praise starts, so it covers 0.75 s to 0.8 s: at 0.74
  // s the level is still full, at 0.78 s it is falling.
  EXPECT_FLOAT_EQ(At("Sounds/long", kVoiceStart - 0.06), 1) << "not before the praise";
  EXPECT_LT(At("Sounds/long", kVoiceStart - 0.02), 1) << "a scheduled praise is met by the duck";
  // The fanfare starts under the praise, and is logged so.
  ASSERT_NE(Started("Sounds/award"), nullptr);
  EXPECT_NEAR(Started("Sounds/award")->volume, kDucked, 1e-3);
  // The praise itself and other effects keep their volume.
  EXPECT_FLOAT_EQ(Started("Sounds/MA/hello")->volume, 1);
  EXPECT_FLOAT_EQ(At("Sounds/MA/hello", kVoiceStart + 0.4), 1);
  EXPECT_FLOAT_EQ(Started("Sounds/star")->volume, 1);
  SoundManager::Get().PlaySound("Sounds/star");
  EXPECT_FLOAT_EQ(SoundLog::Entries().back().volume, 1);
}

TEST_F(DuckTest, EffectsOutsidePraiseAreNotDucked) {
  Start();
  sim_->RunFor(2.2);
  // The clock is at 2.7 s, long after the praise and the 0.3 s back to full level, so this fanfare
  // starts undimmed.
  SoundManager::Get().PlaySound("Sounds/award");
  sim_->Step(2);
  EXPECT_FLOAT_EQ(SoundLog::Entries().back().volume, 1);
  EXPECT_FLOAT_EQ(At("Sounds/award", sim_->time()), 1);
  EXPECT_FLOAT_EQ(At("Sounds/long", sim_->time()), 1);
}

// A change to the praise's source that makes it unheard, handed to Start as its callback.
struct QuietVoice {
  const char* name;
  std::function<void(AudioSource*)> set;
};

void PrintTo(const QuietVoice& c, std::ostream* os) { *os << c.name; }

class UnheardVoice : public DuckTest, public testing::WithParamInterface<QuietVoice> {};

// A voice nobody hears makes no room: the voice switch off, a muted or silent source.
TEST_P(UnheardVoice, DucksNothing) {
  Start(GetParam().set);
  // Runs to 1.5 s; the levels are looked up at 1.1 s, in the middle of where the praise would have
  // been heard.
  sim_->RunFor(1.0);
  EXPECT_FLOAT_EQ(At("Sounds/long", kVoiceStart + 0.3), 1);
  EXPECT_FLOAT_EQ(At("Sounds/award", kVoiceStart + 0.3), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, UnheardVoice,
    testing::Values(QuietVoice{"SwitchedOff", [](AudioSource* v) { v->SetEnabled(false); }},
                    QuietVoice{"Muted", [](AudioSource* v) { v->mute = true; }},
                    QuietVoice{"ZeroVolume", [](AudioSource* v) { v->volume = 0; }}),
    [](const testing::TestParamInfo<QuietVoice>& info) { return std::string(info.param.name); });

TEST_F(DuckTest, AStoppedPraiseLetsTheMusicBackFromWhereItStopped) {
  Start();
  sim_->RunFor(0.5);  // to 1.0 s, mid-praise
  voice_->Stop();
  const double stop = sim_->time();
  sim_->RunFor(0.6);
  EXPECT_NEAR(At("Sounds/long", stop - 0.01), kDucked, 1e-3);
  // The stop is at 1.0 s, so full level is due at 1.3 s. This looks at 1.32 s, before the planned
  // end at 1.6 s, so the way back must count from the stop.
  EXPECT_FLOAT_EQ(At("Sounds/long", stop + 0.32), 1);
}

TEST_F(DuckTest, WithoutAVoicePriorityNothingDucks) {
  Start();
  // Cleared after everything is scheduled but before the praise starts, so the change has to reach
  // sounds already waiting.
  SoundManager::Get().SetVoicePriority({});
  sim_->RunFor(1.0);
  EXPECT_FLOAT_EQ(At("Sounds/long", kVoiceStart + 0.3), 1);
  EXPECT_FLOAT_EQ(Started("Sounds/award")->volume, 1);
}

TEST_F(AudioTest, RegisteringTwiceKeepsOneTableEntry) {
  Sim();
  // Registers on top of what the run has set up; a second entry for the same method would make the
  // count below 2.
  engine::RegisterEngineTypes();
  const engine::TypeInfo& t = engine::TypeOf<AudioSource>();
  size_t plays = 0;
  for (const auto& m : t.methods) plays += m.name == engine::Name("Play");
  EXPECT_EQ(plays, 1u);
  // Adding or removing a registered field of AudioSource means changing this number.
  EXPECT_EQ(t.fields.size(), 7u);
}

}  // namespace
