// Memory through a journey of the real scenes, drawn as the program draws
// them: what one screen decodes goes with it, so the process does not grow
// from level to level.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "tests/play/play_fixture.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when absent.
long StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// From here on the peak counts afresh (earlier tests of this process ran with more).
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear);
}

struct Journey {
  playtest::Level level{true};
  void Visit(const std::string& scene, double seconds) {
    ASSERT_TRUE(level.sim.Start(scene)) << scene;
    level.sim.RunFor(seconds);
  }
};

TEST(Memory, TenMoreLevelsAfterTheFirstDoNotGrowTheProcess) {
  Journey j;
  engine::GameObject* item = engine::GameObject::Create("AppConfigDataItem");
  item->AddComponent<game::LoadAppConfig>()->levelsInitData = *engine::Resources::LoadText("levelsInitData_3");
  engine::GameObject::DontDestroyOnLoad(item);
  game::GlobalVariable::gameLevel = game::GlobalVariable::GameLevel::Lv1;
  game::GlobalVariable::levelMap_current_page = 1;
  // The test program holds more than the game (every test's code and data):
  // the journey is measured from what the process held before it.
  const long before = StatusKb("VmRSS");
  ASSERT_TRUE(ResetPeak());

  j.Visit("Home", 2);
  j.Visit("Level_Map", 2);
  j.Visit("levelA_1", 4);
  j.Visit("Setting", 1);
  j.Visit("Level_Map", 1);
  const long afterFirst = StatusKb("VmRSS");
  const char* levels[] = {"levelA_2", "levelA_3", "levelA_4", "levelA_1"};
  for (int i = 0; i < 10; ++i) {
    j.Visit(levels[i % 4], 3);
    j.Visit("Level_Map", 1);
  }
  const long afterTen = StatusKb("VmRSS");
  const long peak = StatusKb("VmHWM");
  ASSERT_GT(afterFirst, 0);
  // Nothing of the levels survives them: what is decoded is what the map shows.
  const auto census = engine::Texture::Count();
  EXPECT_LT(census.bytes, 24u << 20) << census.decoded << " of " << census.textures << " textures decoded";
  RecordProperty("peak_kB", static_cast<int>(peak));
  RecordProperty("growth_kB", static_cast<int>(afterTen - afterFirst));
  // The peak itself is a figure of the program, not of this test process:
  // tests/bench measures it against the bare SDL program.
  RecordProperty("journey_peak_above_start_kB", static_cast<int>(peak - before));
  EXPECT_LE(afterTen - afterFirst, 2 * 1024) << "RSS after the first level " << afterFirst << " kB, after ten more "
                                             << afterTen << " kB";
}

// The home screen decodes its own background and nothing of the other screens'.
TEST(Memory, AScreenDecodesOnlyThePagesItShows) {
  playtest::Level level(true);
  ASSERT_TRUE(level.sim.Start("Home"));
  level.sim.Step(2);
  std::string error;
  auto bg = engine::Atlas::Load("bg", nullptr);
  ASSERT_TRUE(bg.ok()) << bg.error();
  const auto& atlas = **bg;
  ASSERT_GE(atlas.pages().size(), 4u) << "one background a page";
  const int home = atlas.FindSprite("bgHome"), map = atlas.FindSprite("bgMap");
  ASSERT_GE(home, 0);
  ASSERT_GE(map, 0);
  EXPECT_NE(atlas.textureOf(home), atlas.textureOf(map));
  EXPECT_TRUE(atlas.textureOf(home)->decodedOrPieces());
  EXPECT_FALSE(atlas.textureOf(map)->decodedOrPieces()) << "the map's background was decoded on the home screen";
}

// A level decodes its award atlas while it plays, before the award shows.
TEST(Memory, TheAwardIsDecodedWhileTheLevelPlays) {
  playtest::Level level(true);
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  level.sim.Step(3);
  auto award = engine::Atlas::Load("award", nullptr);
  ASSERT_TRUE(award.ok()) << award.error();
  ASSERT_FALSE((*award)->pages().empty());
  EXPECT_TRUE((*award)->pages()[0]->decoded()) << "the award would wait for its decode at the last find";
}

}  // namespace
