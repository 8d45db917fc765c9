/*
 * Drives one simulated run of the app by taps, from the splash through home, the group choice, the
 * map, a level and the settings to a second level. The order matters, because a step leans on what
 * earlier ones left on the screen, in the preferences and in GlobalVariable. ASSERT guards the
 * steps that later ones need, while EXPECT checks a result and lets the run go on. What was stored
 * and played is read back through the engine's shared PrefsStore and SoundLog.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/sound_log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/world.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {
namespace {

using GV = game::GlobalVariable;

class JourneyTest : public ScreensTest {};

// The size test must come first: the subtraction is unsigned and would wrap for a tail longer than
// s.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// From the start of the program through a level and the settings, by taps.
TEST_F(JourneyTest, SplashHomeGroupMapLevelSettingsAndTheNextLevel) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  BootToHome(*sim);
  ASSERT_TRUE(sim->TapObject("btnPlay"));
  ASSERT_TRUE(Arrived(*sim, "Level_Select"));
  ASSERT_TRUE(sim->TapObject("group1"));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  sim->RunFor(0.35);
  EXPECT_GE(GV::Lv1_Count, 20);  // the built-in levels and the downloaded ones
  EXPECT_EQ(SpriteOf(*sim, "btn1"), "lowbtn01");
  EXPECT_EQ(SpriteOf(*sim, "btn2"), "lockBtn");
  EXPECT_EQ(SpriteOf(*sim, "mapTitle"), "mapTitle-sc");
  ASSERT_TRUE(sim->TapObject("btn1"));
  EXPECT_EQ(engine::SceneSwitcher::Get().runningTarget(), "levelA_1");
  EXPECT_EQ(GV::current_levelId, 1);
  // The map checks above still count when the scenes are missing; just the played part is skipped.
  if (!std::filesystem::exists(builtIn + "/scenes/levelA_1.json")) GTEST_SKIP() << "no level scenes yet";

  // The level, played to its end: every difference, one side or the other.
  ASSERT_TRUE(Arrived(*sim, "levelA_1"));
  sim->RunFor(0.2);
  for (int g = 1; g <= 3; ++g) {
    // Parity picks the side: 1 and 3 are tapped on the left picture, 2 on the right.
    ASSERT_TRUE(sim->TapObject("quan" + std::to_string(g) + (g % 2 ? "L" : "R")));
    sim->RunFor(0.7);
  }
  ASSERT_TRUE(sim->RunUntil([&] { return sim->currentScene() == "Level_Map"; }, 10));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  sim->RunFor(0.35);
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("level_begin_Lv1_2", 0), 1);
  EXPECT_EQ(SpriteOf(*sim, "btn2"), "lowbtn01");
  EXPECT_TRUE(sim->log().Contains("btnName:btn2"));

  // Traditional script and Cantonese in the settings.
  ASSERT_TRUE(sim->TapObject("btnSettings"));
  ASSERT_TRUE(Arrived(*sim, "Setting"));
  ASSERT_TRUE(sim->TapObject("Toggle2"));
  ASSERT_TRUE(sim->TapObject("Toggle8"));
  ASSERT_TRUE(sim->TapObject("btnBack"));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  EXPECT_EQ(SpriteOf(*sim, "mapTitle"), "mapTitle-tc");
  sim->RunFor(0.35);

  // The next level speaks Cantonese and shows traditional writing.
  engine::SoundLog::Clear();
  ASSERT_TRUE(sim->TapObject("btn2"));
  ASSERT_TRUE(Arrived(*sim, "levelA_2"));
  sim->RunFor(1.5);
  bool cantonese = false;
  for (const auto& e : engine::SoundLog::Entries()) {
    // rfind from position 0 can match at the very start alone, so this is a prefix test. One sound
    // under MA fails the test, while one under CA is enough for the other check.
    EXPECT_NE(e.path.rfind("Sounds/MA/", 0), 0u) << e.path;
    cantonese = cantonese || e.path.rfind("Sounds/CA/", 0) == 0;
  }
  EXPECT_TRUE(cantonese);
  for (const auto& root : engine::World::Current()->roots())
    for (auto* s : root->GetAllInChildren<engine::AtlasSprite>(true))
      EXPECT_FALSE(EndsWith(s->spriteName, "-sc")) << s->sceneObject()->name();
}

}  // namespace
}  // namespace screens_test
