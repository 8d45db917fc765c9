// The engine's mixer on SDL's disk driver, which writes every buffer it is
// given to a file: what the device would have played, sample for sample.
#include "engine/audio/mixer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_manager.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/resources.h"

namespace {

using engine::Mixer;
using engine::MixSound;

// Frames of one constant value on both sides.
std::shared_ptr<const MixSound> Constant(int16_t value, size_t frames) {
  auto s = std::make_shared<MixSound>();
  s->bytes.resize(frames * 4);
  auto* p = reinterpret_cast<int16_t*>(s->bytes.data());
  for (size_t i = 0; i < frames * 2; ++i) p[i] = value;
  return s;
}

class MixerOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    file_ =
        (std::filesystem::temp_directory_path() / ("ts-mixer-" + std::to_string(getpid()) + ".raw")).string();
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
  }
  // Until the device has taken a good many buffers more than when called
  // (the file grows by more than the writer's own buffer holds back), so
  // what the test just changed is in the output however loaded the machine.
  void Wait() {
    std::error_code ec;
    const auto size = [&] { return std::filesystem::file_size(file_, ec); };
    const uintmax_t from = size();
    for (int i = 0; i < 2000 && size() < from + 3 * 8192; ++i) SDL_Delay(1);
  }
  void TearDown() override {
    mixer_.Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::filesystem::remove(file_);
  }
  // The left side of everything written.
  std::vector<int16_t> Left() {
    mixer_.Close();
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left;
    const auto* p = reinterpret_cast<const int16_t*>(raw.data());
    for (size_t i = 0; i + 1 < raw.size() / 2; i += 2) left.push_back(p[i]);
    return left;
  }
  // The left side as (value, frames) runs.
  std::vector<std::pair<int16_t, size_t>> Runs() {
    std::vector<std::pair<int16_t, size_t>> runs;
    for (int16_t v : Left()) {
      if (runs.empty() || runs.back().first != v) runs.emplace_back(v, 0);
      ++runs.back().second;
    }
    return runs;
  }
  // The values held for longer than a ramp, in order: what each change settled at.
  std::vector<int16_t> Plateaus(const std::vector<std::pair<int16_t, size_t>>& runs) {
    std::vector<int16_t> out;
    for (const auto& [v, n] : runs)
      if (n > kRampFrames && (out.empty() || out.back() != v)) out.push_back(v);
    return out;
  }
  static constexpr size_t kRampFrames = static_cast<size_t>(Mixer::kRampSeconds * 44100) + 2;
  std::string file_;
  Mixer mixer_;
};

// Channels add up at their own gains and the sum settles there; a one-shot
// lasts its length and frees its channel.
TEST_F(MixerOnDisk, AddsChannelsAtTheirGains) {
  ASSERT_TRUE(mixer_.Open(44100, 256, 4).ok());
  const auto bed = Constant(3000, 100), blip = Constant(1000, 4410);
  ASSERT_EQ(mixer_.Play(0, bed, true, 0.5f), 0);
  Wait();
  EXPECT_EQ(mixer_.Play(-1, blip, false), 1) << "the first free channel";
  Wait();
  EXPECT_FALSE(mixer_.IsSounding(1)) << "a one-shot frees its channel at its end";
  mixer_.SetVolume(0, 1);
  Wait();
  mixer_.Halt(-1);
  Wait();
  const auto runs = Runs();
  const std::vector<int16_t> want{1500, 2500, 1500, 3000, 0};
  auto got = Plateaus(runs);
  if (!got.empty() && got.front() == 0) got.erase(got.begin());
  EXPECT_EQ(got, want);
  for (const auto& [v, n] : runs) {
    if (v == 2500) {
      EXPECT_EQ(n, 4410u) << "the one-shot, to the frame";
    }
  }
}

// Loud channels add in a wide sum and one limiter brings it under the
// ceiling: no wrap to the other sign, no hard clip, and back to full level
// once the load is gone.
TEST_F(MixerOnDisk, TheSumOfLoudChannelsIsLimitedOnceWithoutWrap) {
  ASSERT_TRUE(mixer_.Open(44100, 256, 4).ok());
  const auto loud = Constant(30000, 64), quiet = Constant(8000, 64);
  for (int c = 0; c < 3; ++c) ASSERT_EQ(mixer_.Play(c, loud, true), c);
  Wait();
  mixer_.Halt(0);
  mixer_.Halt(1);
  mixer_.Halt(2);
  Wait();
  ASSERT_EQ(mixer_.Play(3, quiet, true), 3);
  Wait();
  Wait();
  const auto left = Left();
  const auto ceiling = static_cast<int>(std::lround(Mixer::kCeiling * 32767)) + 1;
  int lowest = 32767, highest = 0;
  for (int16_t v : left) {
    lowest = std::min<int>(lowest, v);
    highest = std::max<int>(highest, v);
  }
  EXPECT_GE(lowest, 0) << "a sum past full scale wrapped round";
  EXPECT_LE(highest, ceiling);
  const auto runs = Runs();
  const auto plateaus = Plateaus(runs);
  ASSERT_FALSE(plateaus.empty());
  EXPECT_NEAR(*std::max_element(plateaus.begin(), plateaus.end()), ceiling - 1, 2)
      << "three loud channels held at the ceiling";
  EXPECT_LE(left.back(), 8000);
  EXPECT_GE(left.back(), 7900) << "the limiter lets go once the load is gone";
}

// A gain change, a halt and a start at another gain never step: the largest
// step between samples stays what a ramp of kRampSeconds allows.
TEST_F(MixerOnDisk, EveryGainChangeRamps) {
  ASSERT_TRUE(mixer_.Open(44100, 256, 2).ok());
  const auto bed = Constant(20000, 100);
  ASSERT_EQ(mixer_.Play(0, bed, true, 1), 0);
  Wait();
  for (float g : {0.1f, 0.9f, 0.3f, 0.0f, 1.0f}) {
    mixer_.SetVolume(0, g);
    Wait();
  }
  mixer_.Halt(0);
  EXPECT_TRUE(mixer_.IsSounding(0)) << "fading out";
  EXPECT_EQ(mixer_.FreeChannel(), 1) << "a channel fading out is not handed out";
  Wait();
  EXPECT_FALSE(mixer_.IsSounding(0));
  const auto left = Left();
  int largest = 0;
  size_t moving = 0;
  // From the bed's first sample on: the device may write silence before it,
  // and a sound's own first sample is no gain change.
  size_t first = 0;
  while (first < left.size() && left[first] == 0) ++first;
  ASSERT_LT(first, left.size());
  for (size_t i = first + 1; i < left.size(); ++i) {
    const int step = std::abs(left[i] - left[i - 1]);
    largest = std::max(largest, step);
    if (step > 0) ++moving;
  }
  // A full-scale change of 20000 over the ramp: about 57 a sample.
  const double perSample = 20000.0 / (Mixer::kRampSeconds * 44100);
  EXPECT_LE(largest, static_cast<int>(perSample) + 2);
  EXPECT_GE(moving, 5 * static_cast<size_t>(0.005 * 44100)) << "each change takes at least 5 ms";
}

// Channels free up when their sound ends or is forgotten; with every channel
// busy nothing more plays.
TEST_F(MixerOnDisk, ChannelsFreeUpWhenTheirSoundEndsOrGoes) {
  ASSERT_TRUE(mixer_.Open(44100, 256, 2).ok());
  auto a = Constant(100, 50);
  const auto b = Constant(200, 50), shortOne = Constant(300, 10);
  EXPECT_EQ(mixer_.Play(-1, a, true), 0);
  EXPECT_EQ(mixer_.Play(-1, b, true), 1);
  EXPECT_EQ(mixer_.FreeChannel(), -1);
  EXPECT_EQ(mixer_.Play(-1, shortOne, false), -1);
  const MixSound* raw = a.get();
  a.reset();  // the mixer keeps what it plays alive
  mixer_.Forget(raw);
  Wait();
  EXPECT_FALSE(mixer_.IsSounding(0));
  EXPECT_TRUE(mixer_.IsSounding(1));
  EXPECT_EQ(mixer_.Play(-1, shortOne, false), 0);
  Wait();
  EXPECT_FALSE(mixer_.IsSounding(0));
  EXPECT_EQ(mixer_.FreeChannel(), 0);
  EXPECT_EQ(mixer_.Play(-1, std::make_shared<MixSound>(), false), -1) << "nothing to play";
  mixer_.Close();
  EXPECT_EQ(mixer_.Play(-1, b, false), -1) << "no device";
  EXPECT_FALSE(mixer_.IsSounding(1));
}

// A decoder that falls behind gives silence on its channel while the
// callback goes on mixing the rest; once it catches up the stream plays on.
TEST_F(MixerOnDisk, AStreamThatUnderrunsGivesSilenceNotAStall) {
  ASSERT_TRUE(mixer_.Open(44100, 256, 2).ok());
  const std::string ogg = std::string(TS_BUILD_ASSET_DIR) + "/resources/Music/level.ogg";
  auto opened = engine::VorbisStream::Open(ogg, 44100, Mixer::kFormat, Mixer::kChannels, true);
  ASSERT_TRUE(opened.ok()) << opened.error();
  std::shared_ptr<engine::VorbisStream> stream = std::move(*opened);
  const auto bed = Constant(1000, 100);
  ASSERT_EQ(mixer_.Play(1, bed, true), 1);
  ASSERT_EQ(mixer_.PlayStream(0, stream), 0);
  // The disk driver takes a buffer every 2 ms: the ring lasts well under 400 ms of that.
  stream->SetPumpDelayForTest(400);
  const uint64_t before = mixer_.buffersMixed();
  SDL_Delay(300);
  EXPECT_GT(mixer_.buffersMixed(), before + 20) << "the callback went on while the decoder slept";
  for (int i = 0; i < 200 && mixer_.underruns() == 0; ++i) SDL_Delay(5);
  EXPECT_GT(mixer_.underruns(), 0u);
  stream->SetPumpDelayForTest(0);
  Wait();
  mixer_.Halt(-1);
  Wait();
  // Under the underrun only the bed is heard: a long run of exactly its value.
  size_t longestBed = 0;
  for (const auto& [v, n] : Runs())
    if (v == 1000) longestBed = std::max(longestBed, n);
  EXPECT_GT(longestBed, 4410u);
}

// Bad files are errors, not sounds.
TEST_F(MixerOnDisk, LoadRefusesWhatIsNoSound) {
  ASSERT_TRUE(mixer_.Open(44100, 256, 2).ok());
  const std::string junk = file_ + ".junk";
  std::ofstream(junk, std::ios::binary) << "RIFF\x10\0\0\0WAVEnothing here";
  for (const std::string& path : {junk, file_ + ".none"}) {
    auto loaded = mixer_.Load(path);
    EXPECT_FALSE(loaded.ok()) << path;
  }
  std::filesystem::remove(junk);
}

// A 16-bit mono WAV at 44.1 kHz: a sine of `hz` at `amplitude`, or silence.
void WriteTone(const std::filesystem::path& file, double seconds, double hz, double amplitude) {
  const auto n = static_cast<uint32_t>(std::lround(seconds * 44100));
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + n * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(44100);
  u32(44100 * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(n * 2);
  for (uint32_t i = 0; i < n; ++i)
    u16(static_cast<uint16_t>(
        static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / 44100)))));
}

// The whole engine on SDL's disk driver: a looping tone as the scene's music,
// ducked under a (silent) voice, turned down on the parents' slider and
// stopped. None of it may step: no sample-to-sample step in the capture is
// larger than the tone's own largest steps.
TEST(EngineOnDisk, DuckSliderAndHaltNeverStep) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("ts-engine-disk-" + std::to_string(getpid()));
  fs::create_directories(root / "resources/Music");
  fs::create_directories(root / "resources/Sounds/MA");
  // 440 Hz in exactly 2 s: a loop without a seam of its own.
  WriteTone(root / "resources/Music/tone.wav", 2.0, 440, 0.5);
  WriteTone(root / "resources/Sounds/MA/quiet.wav", 0.8, 440, 0);
  const std::string capture = (root / "out.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  unsetenv("SDL_DISKAUDIODELAY");  // the device's own pace: as fast as a real one
  const std::string previous = engine::Resources::Root();
  engine::Resources::SetRoot(root.string());
  {
    engine::Simulation::Config c;
    c.step = 1.0 / 60;
    c.useBackend = false;
    engine::Simulation sim(c);
    ASSERT_TRUE(engine::AudioSystem::Get().deviceOpen());
    auto& sm = engine::SoundManager::Get();
    sm.SetVoicePriority({{"Sounds/MA/"}, {}, -10, 0.05f, 0.3f});
    sm.RegisterPlaylist({"Tone", {engine::AudioClip::FromResource("Music/tone")}});
    sm.PlayPlaylist("Tone");
    // Game time along with the device's, so each change lands in the capture as it would be heard.
    auto run = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        sim.Step();
        SDL_Delay(16);
      }
    };
    run(0.5);
    sm.PlaySound("Sounds/MA/quiet");  // the duck, and its release
    run(1.5);
    engine::SoundManager::SetParentsMusicVolume(0.3f);  // a slider moved at once
    run(0.5);
    engine::SoundManager::SetParentsMusicVolume(1.0f);
    run(0.5);
    sm.StopMusic();  // the halt
    run(0.5);
    sm.SetVoicePriority({});
  }
  engine::Resources::SetRoot(previous);
  unsetenv("SDL_AUDIODRIVER");
  std::ifstream in(capture, std::ios::binary);
  const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* p = reinterpret_cast<const int16_t*>(raw.data());
  std::vector<int> steps;
  int loudest = 0;
  for (size_t i = 2; i + 1 < raw.size() / 2; i += 2) {
    steps.push_back(std::abs(p[i] - p[i - 2]));
    loudest = std::max(loudest, std::abs(static_cast<int>(p[i])));
  }
  ASSERT_GT(steps.size(), 44100u) << "a second and more of sound";
  EXPECT_GT(loudest, 10000) << "the tone was heard";
  // The tone's own largest step, at full level: 2 pi 440 / 44100 of its amplitude.
  const double own = 0.5 * 32767 * 2 * M_PI * 440 / 44100;
  std::vector<int> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  const int p999 = sorted[sorted.size() * 999 / 1000];
  EXPECT_LE(p999, own + 2);
  EXPECT_LE(sorted.back(), own + 2) << "a step at a change (99.9th percentile " << p999 << ")";
  fs::remove_all(root);
}

}  // namespace
