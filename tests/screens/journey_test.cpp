#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/prefs_store.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {
namespace {

using GV = game::GlobalVariable;

class JourneyTest : public ScreensTest {};

// From the start of the program to a level and through the settings, by taps.
TEST_F(JourneyTest, SplashHomeGroupMapSettingsAndALevel) {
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

  ASSERT_TRUE(sim->TapObject("btnSettings"));
  ASSERT_TRUE(Arrived(*sim, "Setting"));
  ASSERT_TRUE(sim->TapObject("Toggle2"));
  ASSERT_TRUE(sim->TapObject("Toggle8"));
  ASSERT_TRUE(sim->TapObject("btnBack"));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  sim->Step(1);
  EXPECT_EQ(SpriteOf(*sim, "mapTitle"), "mapTitle-tc");
  EXPECT_EQ(engine::PrefsStore::Get().GetString("ReadLanguageMode"), "ca");
  EXPECT_EQ(engine::PrefsStore::Get().GetString("OSLanguage"), "TraditionalChinese");

  sim->RunFor(0.35);
  ASSERT_TRUE(sim->TapObject("btn1"));
  EXPECT_EQ(engine::SceneSwitcher::Get().runningTarget(), "levelA_1");
  EXPECT_EQ(GV::current_levelId, 1);
  if (!std::filesystem::exists(builtIn + "/scenes/levelA_1.json")) GTEST_SKIP() << "no level scene yet";
  ASSERT_TRUE(Arrived(*sim, "levelA_1"));
}

}  // namespace
}  // namespace screens_test
