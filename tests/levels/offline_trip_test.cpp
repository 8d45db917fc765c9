// A car trip without network: every level of the built-in list plays from the
// copy shipped with the game, and the map says which served levels need the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/dialogs.h"
#include "engine/core/resources.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene_switcher.h"
#include "game/play/level_net1_game_control.h"
#include "game/screens/level_map.h"
#include "game/services/game_utility.h"
#include "tests/levels/net_level_fixture.h"
#include "tests/server/serve_process.h"

namespace {

using engine::SceneObject;
using game::GlobalVariable;
using game::OrderedJson;

// Builds a probe address on a port from ClosedPort, so the game's network check gets no answer and
// the level code runs as if offline.
std::string ClosedProbe() {
  return "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/probe.html";
}

struct TripCase {
  GlobalVariable::GameLevel group;
  const char* name;
  const char* which;  // first, middle or last downloaded level of the group
};

class OfflineTrip : public ::testing::TestWithParam<TripCase> {
 protected:
  void SetUp() override { leveltest::ResetNetLevelState(); }
  // Pending dialogs are held in static state, so one left behind by a failed case would be counted
  // by the next case's PendingCount check.
  void TearDown() override { engine::Dialogs::Clear(); }
  nettest::TempDir data, cache;
};

TEST_P(OfflineTrip, EveryBuiltInLevelBuildsFromItsShippedCopy) {
  const TripCase c = GetParam();
  const auto list = OrderedJson::parse(leveltest::NetLevelAssets::BuiltList());
  std::vector<std::pair<int, std::string>> downloaded;
  // n counts every entry of the group, also those with an empty url, because it becomes
  // current_levelId: the position in the whole list, from 1. If the first two entries had no url,
  // the first downloaded level would get number 3.
  int n = 0;
  for (auto it = list[c.name].begin(); it != list[c.name].end(); ++it) {
    ++n;
    if (!it.value()["url"].get<std::string>().empty()) downloaded.emplace_back(n, it.key());
  }
  ASSERT_FALSE(downloaded.empty());
  // Held as std::string so that == compares the text; on the const char* it would compare
  // pointers.
  const std::string which = c.which;
  // The middle is index size / 2, so 5 levels give index 2 and 4 levels give index 2 as well; with
  // a single level all three cases pick the same one. The two names refer into downloaded, which
  // must stay unchanged while they are used, and the check above keeps front and back off an empty
  // vector.
  const auto& [number, level] = which == "first"    ? downloaded.front()
                                : which == "middle" ? downloaded[downloaded.size() / 2]
                                                    : downloaded.back();
  SCOPED_TRACE(level);
  // The game's own assets, streaming folder and all, on a fresh data folder.
  engine::Simulation sim(leveltest::NetLevelConfig(data.Path(), cache.Path(), ClosedProbe()));
  GlobalVariable::gameLevel = c.group;
  GlobalVariable::current_levelId = number;
  GlobalVariable::current_levelName = level;
  leveltest::MakeConfig(leveltest::NetLevelAssets::BuiltList());
  ASSERT_TRUE(sim.Start("level_Net1"));
  ASSERT_TRUE(sim.RunUntil([&] { return sim.Find("Net_Pics") != nullptr; }, 3));
  EXPECT_TRUE(sim.log().ContainsSubstring("load local bundle1: "));
  EXPECT_FALSE(sim.log().Contains(".... no cache and local bundle not found, Check network"));
  auto* control = SceneObject::FindInScene<game::LevelNet1_GameControl>();
  ASSERT_NE(control, nullptr);
  EXPECT_GT(control->needCount, 0);
  EXPECT_EQ(engine::Dialogs::PendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Groups, OfflineTrip,
                         ::testing::Values(TripCase{GlobalVariable::GameLevel::Lv1, "Lv1", "first"},
                                           TripCase{GlobalVariable::GameLevel::Lv1, "Lv1", "middle"},
                                           TripCase{GlobalVariable::GameLevel::Lv1, "Lv1", "last"},
                                           TripCase{GlobalVariable::GameLevel::Lv2, "Lv2", "first"},
                                           TripCase{GlobalVariable::GameLevel::Lv2, "Lv2", "middle"},
                                           TripCase{GlobalVariable::GameLevel::Lv2, "Lv2", "last"},
                                           TripCase{GlobalVariable::GameLevel::Lv3, "Lv3", "first"},
                                           TripCase{GlobalVariable::GameLevel::Lv3, "Lv3", "middle"},
                                           TripCase{GlobalVariable::GameLevel::Lv3, "Lv3", "last"}),
                         [](const auto& info) {
                           // Yields names such as Lv2_middle. GoogleTest needs them unique and
                           // made of letters, digits and underscores.
                           return std::string(info.param.name) + "_" + info.param.which;
                         });

// Level 13 of Lv1 stands for a level the server adds: the test ships nothing,
// so it is neither shipped nor cached.
class ServedLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    leveltest::ResetNetLevelState();
    GlobalVariable::levelMap_current_page = 1;
  }
  void TearDown() override { engine::Dialogs::Clear(); }
  // Marks levels 1 to 13 as begun before the map starts, so that btn13 is among the levels a tap
  // can open. A failed ASSERT in here leaves just this helper; the calling test goes on.
  void OpenMap(engine::Simulation& sim, const std::string& list) {
    for (int n = 1; n <= 13; ++n) engine::PrefsStore::Get().SetInt("level_begin_Lv1_" + std::to_string(n), 1);
    leveltest::MakeConfig(list);
    ASSERT_TRUE(sim.Start("Level_Map"));
    sim.RunFor(0.4);
  }
  // False covers a missing button, a button without a Cloud child and an inactive cloud alike, so
  // a false result alone does not prove that the button is on the map.
  static bool Cloud(engine::Simulation& sim, const std::string& button) {
    SceneObject* b = sim.Find(button);
    SceneObject* cloud = b ? b->FindChild("Cloud") : nullptr;
    return cloud && cloud->active();
  }
  leveltest::NetLevelAssets assets;
  nettest::TempDir data, cache;
};

TEST_F(ServedLevel, OfflineItShowsACloudAndATapShowsTheDialogOverTheMap) {
  engine::Simulation sim(leveltest::NetLevelConfig(data.Path(), cache.Path(), ClosedProbe()));
  OpenMap(sim, leveltest::ListFor("http://127.0.0.1:9/"));
  ASSERT_TRUE(sim.RunUntil([&] { return Cloud(sim, "btn13"); }, 5))
      << "no cloud on a level that needs the server";
  EXPECT_FALSE(Cloud(sim, "btn1")) << "a built-in level needs no server";
  ASSERT_TRUE(sim.TapObject("btn13"));
  sim.RunFor(1.0);
  // No dialog is answered between the two taps, so the count of 1 below shows that they do not
  // stack two dialogs.
  ASSERT_TRUE(sim.TapObject("btn13"));
  sim.RunFor(0.2);
  EXPECT_EQ(engine::Dialogs::PendingCount(), 1);
  EXPECT_EQ(sim.currentScene(), "Level_Map");
  // The refused level must leave the map usable: no scene switch under way and the click flag back
  // at false.
  EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
  EXPECT_FALSE(GlobalVariable::mapOfButtonHasClick);
  ASSERT_TRUE(sim.AnswerNextDialog(game::GameUtility::LocalizedString("OK1")));
  sim.RunFor(0.5);
  EXPECT_EQ(sim.currentScene(), "Level_Map");
  EXPECT_NE(sim.Find("btn13"), nullptr);
}

TEST_F(ServedLevel, OnlineTheSameLevelDownloadsAndPlays) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  nettest::TempDir prefix;
  servetest::Server server(std::string(TS_SOURCE_DIR) + "/scripts/serve",
                           std::string(TS_TEST_ASSET_DIR) + "/../content-tree", prefix.Path());
  ASSERT_TRUE(server.Ok());
  engine::Simulation sim(leveltest::NetLevelConfig(data.Path(), cache.Path(), server.Base() + "probe.html"));
  OpenMap(sim, leveltest::ListFor(server.Base()));
  sim.RunFor(0.5);
  EXPECT_FALSE(Cloud(sim, "btn13"));
  ASSERT_TRUE(sim.TapObject("btn13"));
  // The scene name alone is not enough: the pictures can appear later than the scene itself, once
  // the download is done, so the wait needs both.
  ASSERT_TRUE(sim.RunUntil([&] { return sim.currentScene() == "level_Net1" && sim.Find("Net_Pics"); }, 10));
  EXPECT_EQ(GlobalVariable::current_levelName, "levelB_9");
  EXPECT_EQ(server.Hits("/levels/levelb_9.1"), 1);
  EXPECT_EQ(engine::Dialogs::PendingCount(), 0);
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
