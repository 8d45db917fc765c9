// The scores the music and effects are played from.

#include "tools/sounds/score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

struct Tune {
  const char* name;
  double minBpm, maxBpm;
};

// Menus are bright and moving; the level and settings tunes calmer.
const Tune kTunes[] = {{"music_home", 90, 120},
                       {"music_map", 90, 120},
                       {"music_parents", 80, 110},
                       {"music_level", 70, 90},
                       {"music_settings", 70, 90}};

class TuneTest : public testing::TestWithParam<Tune> {};

TEST_P(TuneTest, LoopsForAMinuteOrMoreInTwoSectionsWithEveryPart) {
  const Tune& t = GetParam();
  const auto s = sounds::Compose(t.name);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->music);
  const double bpm = 60e6 / s->microsPerBeat;
  EXPECT_GE(bpm, t.minBpm);
  EXPECT_LE(bpm, t.maxBpm);
  EXPECT_GE(sounds::LoopSeconds(*s), 60);
  EXPECT_LE(sounds::LoopSeconds(*s), 90);
  EXPECT_GE(s->sections, 2);
  // Melody, chords, bass and percussion all play; nothing starts past the loop point.
  std::set<int> channels;
  for (const auto& n : s->notes) {
    channels.insert(n.channel);
    EXPECT_GE(n.tick, 0);
    EXPECT_LT(n.tick, s->loopTicks);
    EXPECT_GT(n.length, 0);
    EXPECT_GE(n.key, 24);
    EXPECT_LE(n.key, 108);
  }
  for (int c : {0, 1, 2, 3, 9}) EXPECT_TRUE(channels.count(c)) << "channel " << c;
}

INSTANTIATE_TEST_SUITE_P(Music, TuneTest, testing::ValuesIn(kTunes),
                         [](const testing::TestParamInfo<Tune>& i) { return std::string(i.param.name); });

TEST(ScoreTest, EveryScoreWritesTheSameMidiEveryTime) {
  ASSERT_EQ(sounds::ScoreNames().size(), 12u);
  for (const std::string& name : sounds::ScoreNames()) {
    const auto a = sounds::Compose(name);
    const auto b = sounds::Compose(name);
    ASSERT_TRUE(a && b) << name;
    const std::string midi = sounds::WriteMidi(*a);
    EXPECT_EQ(midi, sounds::WriteMidi(*b)) << name;
    ASSERT_GT(midi.size(), 22u) << name;
    EXPECT_EQ(midi.substr(0, 4), "MThd") << name;
    EXPECT_EQ(midi.substr(14, 4), "MTrk") << name;
    // The track length in the header is what follows it, ending with end-of-track.
    const auto len = (static_cast<unsigned char>(midi[18]) << 24) |
                     (static_cast<unsigned char>(midi[19]) << 16) |
                     (static_cast<unsigned char>(midi[20]) << 8) | static_cast<unsigned char>(midi[21]);
    EXPECT_EQ(static_cast<size_t>(len), midi.size() - 22) << name;
    EXPECT_EQ(midi.substr(midi.size() - 3), std::string("\xff\x2f\x00", 3)) << name;
    EXPECT_FALSE(a->notes.empty()) << name;
  }
  EXPECT_FALSE(sounds::Compose("noSuchSound"));
}

// The render is cut at one pass from the start: the file must hold two.
TEST(ScoreTest, MusicIsWrittenTwiceForTheSeamlessCut) {
  const auto s = sounds::Compose("music_level");
  ASSERT_TRUE(s);
  sounds::Score single = *s;
  single.music = false;
  EXPECT_GT(sounds::WriteMidi(*s).size(), sounds::WriteMidi(single).size() * 19 / 10);
}

}  // namespace

namespace {

// The closing bar of a pass: the lead's rhythm and steps, and the drums.
std::string ClosingBar(const sounds::Score& s) {
  const int from = s.loopTicks - 4 * sounds::kTicksPerBeat;
  std::string lead, drums;
  int first = -1;
  for (const auto& n : s.notes) {
    if (n.tick < from) continue;
    if (n.channel == 9) {
      drums += std::to_string(n.tick - from) + ":" + std::to_string(n.key) + " ";
    } else if (n.channel == 0 || n.channel == 3) {
      if (first < 0) first = n.key;
      lead += std::to_string(n.tick - from) + ":" + std::to_string(n.key - first) + " ";
    }
  }
  return lead + "| " + drums;
}

}  // namespace

// Each tune goes round its own way: no two share their last bar's lead or drums.
TEST(ScoreTest, NoTwoTunesEndWithTheSameBar) {
  std::vector<std::pair<std::string, std::string>> bars;
  for (const Tune& t : kTunes) {
    const auto s = sounds::Compose(t.name);
    ASSERT_TRUE(s);
    const std::string bar = ClosingBar(*s);
    const auto split = bar.find('|');
    for (const auto& [name, other] : bars) {
      EXPECT_NE(bar.substr(0, split), other.substr(0, other.find('|')))
          << t.name << " and " << name << ": lead";
      EXPECT_NE(bar.substr(split), other.substr(other.find('|'))) << t.name << " and " << name << ": drums";
    }
    bars.emplace_back(t.name, bar);
  }
}
