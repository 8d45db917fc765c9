/*
 * Walks the real game from the splash through home, level select, map and settings into a level,
 * saving a picture at each stop, once per window size. It is one long path: each tap relies on the
 * screen the step before it reached, so a missed arrival ends the run there and keeps the pictures
 * already saved.
 */
#include <gtest/gtest.h>

#include "tests/support/screenshot.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {
namespace {

using GV = game::GlobalVariable;

struct ShotSize {
  int width, height;
};

class Screenshots : public ScreensTest, public ::testing::WithParamInterface<ShotSize> {
 protected:
  void Shot(engine::Simulation& sim, const std::string& name) {
    testing_support::SaveShot(sim, TS_ARTIFACT_DIR, name, GetParam().width, GetParam().height);
  }
};

// Pictures of every screen for people to look at; kept under the build tree.
TEST_P(Screenshots, EveryScreen) {
  UseLevelList(List(Group("levelA_", 20)));
  auto sim = MakeSim(GetParam().width, GetParam().height, true);
  ASSERT_TRUE(sim->Start("SplashScreen"));
  sim->RunFor(0.3);
  Shot(*sim, "transition");
  ASSERT_TRUE(Arrived(*sim, "Home"));
  sim->RunFor(2.5);
  Shot(*sim, "home");
  ASSERT_TRUE(sim->TapObject("btnPlay"));
  ASSERT_TRUE(Arrived(*sim, "Level_Select"));
  Shot(*sim, "level_select");
  ASSERT_TRUE(sim->TapObject("group1"));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  sim->RunFor(0.15);
  Shot(*sim, "map_page1");
  // With the 0.15 s before the picture this makes 0.45 s since arrival, more than the 0.35 s that
  // OpenMap waits before a test touches the map.
  sim->RunFor(0.3);
  ASSERT_TRUE(sim->TapObject("btnNext"));
  sim->RunFor(0.4);
  Shot(*sim, "map_page2");
  ASSERT_TRUE(sim->TapObject("btnSettings"));
  ASSERT_TRUE(Arrived(*sim, "Setting"));
  Shot(*sim, "settings_sc");
  ASSERT_TRUE(sim->TapObject("Toggle2"));
  ASSERT_TRUE(sim->TapObject("Toggle4"));
  sim->Step(1);
  Shot(*sim, "settings_tc");
  // Without a scene for the first level the walk ends here and still passes.
  if (!std::filesystem::exists(builtIn + "/scenes/levelA_1.json")) return;
  ASSERT_TRUE(sim->TapObject("btnBack"));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  sim->RunFor(0.35);
  ASSERT_TRUE(sim->TapObject("btnPrev"));
  sim->RunFor(0.35);
  ASSERT_TRUE(sim->TapObject("btn1"));
  ASSERT_TRUE(Arrived(*sim, "levelA_1"));
  sim->RunFor(0.5);
  Shot(*sim, "level");
}

// The suffix is the width alone, giving names that end in 1024 and 1920, so a further size needs a
// width of its own.
INSTANTIATE_TEST_SUITE_P(Sizes, Screenshots, ::testing::Values(ShotSize{1024, 768}, ShotSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace screens_test
