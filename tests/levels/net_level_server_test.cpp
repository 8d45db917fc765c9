/*
 * Runs one downloadable level twice against a local nginx, with two simulations that share the
 * same data and cache folders. The first simulation fetches the bundle, taps the three differences
 * and waits for the preference that marks the next level as open. The server is then stopped, so
 * the second simulation has to build the pictures from what the first one left on disk. The log
 * lines checked in each half tell which path the level took.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "engine/render/atlas_sprite.h"
#include "game/play/bic_button_for_net.h"
#include "tests/levels/net_level_fixture.h"
#include "tests/server/serve_process.h"

namespace {

using game::GlobalVariable;

// A level that is not shipped, from the real content tree on nginx: downloaded,
// played to the award, then opened again from the cache with the server gone.
TEST(NetLevelServer, DownloadPlayAndReopenFromTheCacheOffline) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  game::RegisterGameTypes();
  leveltest::NetLevelAssets assets;
  nettest::TempDir data, cache, prefix;
  servetest::Server server(std::string(TS_SOURCE_DIR) + "/scripts/serve",
                           std::string(TS_TEST_ASSET_DIR) + "/../content-tree", prefix.Path());
  ASSERT_TRUE(server.Ok());
  GlobalVariable::gameLevel = GlobalVariable::GameLevel::Lv1;
  GlobalVariable::current_levelName = "levelB_9";
  // The award writes the key for the id after this one, so 13 here is why the wait below looks for
  // level_begin_Lv1_14.
  GlobalVariable::current_levelId = 13;
  auto config = [&] {
    return leveltest::NetLevelConfig(data.Path(), cache.Path(), server.Base() + "probe.html");
  };
  {
    engine::Simulation sim(config());
    leveltest::MakeConfig(leveltest::ListFor(server.Base()));
    ASSERT_TRUE(sim.Start("level_Net1"));
    ASSERT_TRUE(sim.RunUntil([&] { return sim.Find("Net_Pics") != nullptr; }, 10));
    EXPECT_TRUE(sim.log().Contains("network can connect"));
    EXPECT_TRUE(sim.log().ContainsSubstring("== currentDownloadProgress:"));
    EXPECT_EQ(server.Hits("/levels/levelb_9.1"), 1);
    sim.RunFor(0.6);
    EXPECT_EQ(sim.Find("NetLoading"), nullptr);
    for (int k = 1; k <= 3; ++k) {
      // Odd differences are tapped on the left picture and even ones on the right: quan1L, quan2R,
      // quan3L. So a tap on either side has to count.
      const std::string mark = "quan" + std::to_string(k) + (k % 2 ? "L" : "R");
      ASSERT_TRUE(sim.TapObject(mark)) << mark;
      sim.RunFor(0.3);
      EXPECT_TRUE(sim.Find(mark)->Get<game::BicButtonForNet>()->isClick) << mark;
      EXPECT_FLOAT_EQ(sim.Find(mark)->Get<engine::AtlasSprite>()->color.a, 1.0f);
    }
    ASSERT_TRUE(
        sim.RunUntil([&] { return engine::PrefsStore::Get().GetInt("level_begin_Lv1_14", 0) == 1; }, 3))
        << "the award opens the next level";
  }
  EXPECT_EQ(server.Stop(), 0);
  {
    engine::Simulation sim(config());
    leveltest::MakeConfig(leveltest::ListFor(server.Base()));
    ASSERT_TRUE(sim.Start("level_Net1"));
    sim.Step();
    ASSERT_NE(sim.Find("Net_Pics"), nullptr) << "a cached level is built in its scene's first frame";
    EXPECT_TRUE(sim.log().Contains("have cache"));
    EXPECT_FALSE(sim.log().Contains(".... no cache and local bundle not found, Check network"));
    EXPECT_NE(sim.Find("quan3R"), nullptr);
  }
}

}  // namespace
