// The engine's mixer on SDL's disk driver, which writes every buffer it is
// given to a file: what the device would have played, sample for sample.
#include "engine/audio/mixer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Mixer;
using engine::MixSound;

// Frames of one constant value on both sides.
MixSound Constant(int16_t value, size_t frames) {
  MixSound s;
  s.bytes.resize(frames * 4);
  auto* p = reinterpret_cast<int16_t*>(s.bytes.data());
  for (size_t i = 0; i < frames * 2; ++i) p[i] = value;
  return s;
}


class MixerOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    file_ = (std::filesystem::temp_directory_path() / ("ts-mixer-" + std::to_string(getpid()) + ".raw")).string();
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
  // The left side of everything written, as (value, frames) runs.
  std::vector<std::pair<int16_t, size_t>> Runs() {
    mixer_.Close();
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::pair<int16_t, size_t>> runs;
    const auto* p = reinterpret_cast<const int16_t*>(raw.data());
    for (size_t i = 0; i + 1 < raw.size() / 2; i += 2) {
      EXPECT_EQ(p[i], p[i + 1]) << "both sides alike at frame " << i / 2;
      if (runs.empty() || runs.back().first != p[i]) runs.emplace_back(p[i], 0);
      ++runs.back().second;
    }
    return runs;
  }
  std::string file_;
  Mixer mixer_;
};

// Channels add up at their own volumes, clip at full scale, and a one-shot
// sound lasts exactly its length, wherever the device's buffers fall.
TEST_F(MixerOnDisk, AddsChannelsAtTheirVolumesAndClips) {
  ASSERT_TRUE(mixer_.Open(44100, 256, 4).ok());
  const MixSound bed = Constant(3000, 100), blip = Constant(1000, 441), loud = Constant(30000, 64);
  mixer_.SetVolume(0, Mixer::kMaxVolume / 2);
  ASSERT_EQ(mixer_.Play(0, &bed, true), 0);
  Wait();
  mixer_.SetVolume(1, Mixer::kMaxVolume);
  EXPECT_EQ(mixer_.Play(-1, &blip, false), 1) << "the first free channel";
  Wait();
  EXPECT_FALSE(mixer_.IsPlaying(1)) << "a one-shot frees its channel at its end";
  mixer_.SetVolume(0, Mixer::kMaxVolume);
  Wait();
  mixer_.SetVolume(2, Mixer::kMaxVolume);
  ASSERT_EQ(mixer_.Play(2, &loud, true), 2);
  Wait();
  mixer_.Halt(2);
  Wait();
  mixer_.Halt(-1);
  Wait();
  const auto runs = Runs();
  std::vector<int16_t> values;
  for (const auto& [v, n] : runs) values.push_back(v);
  const std::vector<int16_t> want{1500, 2500, 1500, 3000, 32767, 3000, 0};
  ASSERT_GE(values.size(), want.size());
  // Silence may come first, before the bed's first buffer.
  const size_t from = values.front() == 0 ? 1 : 0;
  ASSERT_EQ(std::vector<int16_t>(values.begin() + static_cast<long>(from), values.end()), want);
  EXPECT_EQ(runs[from + 1].second, 441u) << "the one-shot, to the frame";
}

// A channel is free again when its sound ends or is forgotten; with every
// channel busy nothing more plays.
TEST_F(MixerOnDisk, ChannelsFreeUpWhenTheirSoundEndsOrGoes) {
  ASSERT_TRUE(mixer_.Open(44100, 256, 2).ok());
  const MixSound a = Constant(100, 50), b = Constant(200, 50), shortOne = Constant(300, 10);
  EXPECT_EQ(mixer_.Play(-1, &a, true), 0);
  EXPECT_EQ(mixer_.Play(-1, &b, true), 1);
  EXPECT_EQ(mixer_.FreeChannel(), -1);
  EXPECT_EQ(mixer_.Play(-1, &shortOne, false), -1);
  mixer_.Forget(&a);
  EXPECT_FALSE(mixer_.IsPlaying(0));
  EXPECT_TRUE(mixer_.IsPlaying(1));
  EXPECT_EQ(mixer_.Play(-1, &shortOne, false), 0);
  Wait();
  EXPECT_FALSE(mixer_.IsPlaying(0));
  EXPECT_EQ(mixer_.FreeChannel(), 0);
  MixSound empty;
  EXPECT_EQ(mixer_.Play(-1, &empty, false), -1) << "nothing to play";
  mixer_.Close();
  EXPECT_EQ(mixer_.Play(-1, &b, false), -1) << "no device";
  EXPECT_FALSE(mixer_.IsPlaying(1));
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

}  // namespace
