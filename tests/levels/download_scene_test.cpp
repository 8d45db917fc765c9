/*
 * Runs the download scene against a local nginx and against a closed port, and reads the outcome
 * from the log, the server's hit count and the cache folder. The fixture owns the folders, so two
 * Simulations in one test share the same cache.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/simulation.h"
#include "engine/scene/scene_object.h"
#include "game/register_game.h"
#include "tests/server/serve_process.h"

namespace {

// Must match the request exactly, query included, because the server's hits are counted by this
// text.
const char* kTestPath = "/index.php?c=appFDLevelData&m=levelDetail&appId=twinspot&levelName=levela_7&ver=1";

class DownloadScene : public ::testing::Test {
 protected:
  void SetUp() override { game::RegisterGameTypes(); }

  engine::Simulation::Config Config(const std::string& base) {
    engine::Simulation::Config c;
    c.useBackend = false;
    c.dataDir = data.Path();
    c.cacheDir = cache.Path();
    c.settings = {{"server.levelData", base}, {"net.connectTimeoutSeconds", "2"}};
    return c;
  }

  // Runs the scene until the loading display went away; false on time-out.
  static bool RunToEnd(engine::Simulation& sim) {
    if (!sim.Start("TestNetDownload")) return false;
    // The loading display has to exist before its absence means anything; this step comes before
    // the wait so that the wait does not end at once.
    sim.Step();
    return sim.RunUntil([&] { return sim.Find("NetLoading") == nullptr; }, 20);
  }

  nettest::TempDir data, cache, prefix;
};

TEST_F(DownloadScene, FirstRunDownloadsWithProgressSecondRunUsesTheCache) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  servetest::Server server(std::string(TS_SOURCE_DIR) + "/scripts/serve",
                           std::string(TS_TEST_ASSET_DIR) + "/../content-tree", prefix.Path());
  ASSERT_TRUE(server.Ok());
  {
    engine::Simulation sim(Config(server.Base()));
    ASSERT_TRUE(RunToEnd(sim));
    EXPECT_EQ(sim.log().Count("no cache"), 1u);
    EXPECT_TRUE(sim.log().ContainsSubstring("Downloaded 0.0%"));
    EXPECT_TRUE(sim.log().Contains("have cache"));
  }
  {
    engine::Simulation sim(Config(server.Base()));
    ASSERT_TRUE(RunToEnd(sim));
    // A run looks into the cache twice. The first run logs a miss and then a hit after the
    // download, this one logs two hits, and the server has seen one request in total.
    EXPECT_EQ(sim.log().Count("have cache"), 2u);
    EXPECT_FALSE(sim.log().Contains("no cache"));
  }
  EXPECT_EQ(server.Hits(kTestPath), 1);
}

TEST_F(DownloadScene, WithoutNetworkTheDisplayGoesAndNothingIsCached) {
  engine::Simulation sim(Config("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/"));
  ASSERT_TRUE(RunToEnd(sim));
  // With the connection refused, the second look finds nothing either.
  EXPECT_EQ(sim.log().Count("no cache"), 2u);
  EXPECT_TRUE(nettest::FilesIn(cache / "bundles").empty());
}

}  // namespace
