/*
 * Drives the whole program through its screens at several window sizes and saves a picture of each
 * stage for people to look at. The checks cover only navigation: a tap that finds no target or a
 * scene that does not arrive fails the test, while the pictures are compared with nothing. One
 * walk goes from splash to a level through taps, and the other opens the map directly with
 * prepared progress and a probe that gets no server.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/screenshot.h"

namespace screens_test {
namespace {

using GV = game::GlobalVariable;

struct ShotSize {
  int width, height;
};

// WithParamInterface adds only the parameter, because ScreensTest already brings in
// ::testing::Test and TestWithParam would add a second copy of that base.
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
  // Arrived waits until the switcher is idle, so a picture of the switch itself has to be taken
  // before that call.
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
  // Looks in the built-in assets, not the temp root; without this scene the test ends here and
  // passes with no level picture.
  if (!std::filesystem::exists(builtIn + "/scenes/levelA_1.json")) return;
  ASSERT_TRUE(sim->TapObject("btnBack"));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  sim->RunFor(0.35);
  // The walk left the map on its second page, so it steps back before tapping btn1.
  ASSERT_TRUE(sim->TapObject("btnPrev"));
  sim->RunFor(0.35);
  ASSERT_TRUE(sim->TapObject("btn1"));
  ASSERT_TRUE(Arrived(*sim, "levelA_1"));
  sim->RunFor(0.5);
  Shot(*sim, "level");
}

// The width alone names each case, so no two sizes in a list may share one.
INSTANTIATE_TEST_SUITE_P(Sizes, Screenshots, ::testing::Values(ShotSize{1024, 768}, ShotSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

class MapShots : public ScreensTest, public ::testing::WithParamInterface<ShotSize> {};

// The map's marks at every size of the screen-fit table and a small window:
// levels 1-4 done, 5 next, locked beyond, and levels that need the network
// (from 7 on) with their cloud while the server is away.
TEST_P(MapShots, DoneNextLockedAndCloud) {
  std::string group = "{";
  // For example, i = 7 appends ,"lvA_7":{"url":"net","Ver":1,"CRC":1}, and the closing brace
  // follows after the loop.
  for (int i = 1; i <= 40; ++i)
    group += std::string(i > 1 ? "," : "") + "\"lvA_" + std::to_string(i) + "\":{\"url\":\"" +
             (i >= 7 ? "net" : "") + "\",\"Ver\":1,\"CRC\":1}";
  UseLevelList(List(group + "}"));
  engine::Simulation::Config c;
  c.useBackend = true;
  c.width = GetParam().width;
  c.height = GetParam().height;
  // The probe gives up after 1 second, well inside the 5 seconds allowed below for the cloud to
  // appear.
  c.settings = {{"server.probe", "http://127.0.0.1:9/"}, {"net.connectTimeoutSeconds", "1"}};
  auto sim = std::make_unique<engine::Simulation>(c);
  for (int n = 1; n <= 5; ++n) engine::PrefsStore::Get().SetInt("level_begin_Lv1_" + std::to_string(n), 1);
  BootToHome(*sim);
  // Group and page are set before the switch so that the map opens on them.
  GV::gameLevel = GV::GameLevel::Lv1;
  GV::levelMap_current_page = 1;
  game::GameUtility::GoToSceneName("Level_Map");
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  ASSERT_TRUE(
      sim->RunUntil([&] { return sim->Find("btn7") && sim->Find("btn7")->FindChild("Cloud")->active(); }, 5));
  sim->RunFor(1);
  testing_support::SaveShot(*sim, TS_ARTIFACT_DIR, "map_marks", c.width, c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapShots,
                         ::testing::Values(ShotSize{1024, 768}, ShotSize{1920, 1080}, ShotSize{2340, 1080},
                                           ShotSize{1280, 1024}, ShotSize{640, 400}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace screens_test
