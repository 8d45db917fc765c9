// Values planted in the real prefs file, as a damaged or hand-edited store
// would hold them: none may silence the game, hide the rate button for good
// or count as the parents' consent.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>

#include "engine/audio/audio_system.h"
#include "game/core/game_manager.h"
#include "game/parents/private_control.h"
#include "game/settings/sound_volume.h"
#include "tests/parents/parents_fixture.h"

namespace parents_test {
namespace {

class HostilePrefs : public ParentsTest {
 protected:
  // Replaces the key's row with (kind, value) written as SQL.
  void Plant(const std::string& key, const std::string& kind, const std::string& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.Path() + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    const std::string sql =
        "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + key + "', " + kind + ", " + value + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }
};

TEST_F(HostilePrefs, ADamagedVolumeReadsAsFullVolumeNeverAsSilence) {
  auto sim = Sim();
  const std::pair<const char*, const char*> rows[] = {{"2", "NULL"},        {"2", "'NaN'"}, {"2", "'0.0'"},
                                                      {"2", "x'00000000'"}, {"2", "9e999"}, {"2", "1e300"},
                                                      {"1", "0"},           {"3", "'0'"}};
  for (const auto& [kind, value] : rows) {
    SCOPED_TRACE(std::string(kind) + " " + value);
    for (auto bus : {engine::AudioBus::Music, engine::AudioBus::Effects}) {
      Plant(game::SoundVolume::Key(bus), kind, value);
      EXPECT_EQ(game::SoundVolume::Get(bus), 1.0f);
    }
    game::SoundVolume::Apply();
    EXPECT_EQ(engine::AudioSystem::Get().BusVolume(engine::AudioBus::Music), 1.0f);
    EXPECT_EQ(engine::AudioSystem::Get().BusVolume(engine::AudioBus::Effects), 1.0f);
  }
  // A real stored volume still counts, clamped to 0..1.
  Plant("musicVolume", "2", "0.25");
  EXPECT_EQ(game::SoundVolume::Get(engine::AudioBus::Music), 0.25f);
  Plant("musicVolume", "2", "7.5");
  EXPECT_EQ(game::SoundVolume::Get(engine::AudioBus::Music), 1.0f);
  Plant("musicVolume", "2", "-3.0");
  EXPECT_EQ(game::SoundVolume::Get(engine::AudioBus::Music), 0.0f);
}

// The rate button's scene counts its visits: a count at the top stays there
// (it wrapped to a negative count before, and the button never showed again).
TEST_F(HostilePrefs, TheVisitCountSaturatesAndTheRateButtonStillSlidesIn) {
  assets.Scene("RateScene", R"({"objects":[
      {"name":"AtlasCamera","position":[0,0,-10],"components":[{"type":"Camera","isMain":true}]},
      {"name":"Rate","position":[2,1,0],"components":[{"type":"RateUsButton"}]}]})");
  struct Case {
    const char* stored;
    int counted;
  } cases[] = {{"2147483646", INT_MAX}, {"2147483647", INT_MAX}, {"1099511627776", 1}, {"'11'", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto sim = Sim();
    Plant("RateMeCount", "1", c.stored);
    ASSERT_TRUE(sim->Start("RateScene"));
    sim->Step(1);
    EXPECT_EQ(game::GameManager::Instance().GetRateMeCount(), c.counted);
    if (c.counted == INT_MAX) {
      sim->RunFor(2);
      EXPECT_NEAR(sim->Find("Rate")->transform().localPosition().y, 1, 1e-4) << "slid in";
      EXPECT_EQ(game::GameManager::Instance().GetRateMeCount(), INT_MAX);
    }
  }
}

// The consent scene passes straight on only when the stored value is the int 1.
TEST_F(HostilePrefs, ConsentIsGivenOnlyByTheIntOne) {
  const std::pair<const char*, const char*> rows[] = {
      {"1", "4294967297"}, {"1", "-4294967295"}, {"3", "'1junk'"}, {"3", "'1'"}, {"2", "1.5"},
      {"2", "1.0"},        {"1", "NULL"},        {"1", "x'01'"},   {"1", "2"},   {"1", "1"}};
  for (const auto& [kind, value] : rows) {
    SCOPED_TRACE(std::string(kind) + " " + value);
    auto sim = Sim();
    Plant(game::Private_Control::kAgreeKey, kind, value);
    ASSERT_TRUE(sim->Start("PrivateTip"));
    sim->Step(3);
    const bool agreed = std::string(kind) == "1" && std::string(value) == "1";
    EXPECT_EQ(sim->currentScene(), agreed ? "SplashScreen" : "PrivateTip");
  }
}

}  // namespace
}  // namespace parents_test
