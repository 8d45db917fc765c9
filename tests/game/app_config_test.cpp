/*
 * Checks how the app settles on its configuration, its level list and the announced app version,
 * by running whole simulations against temporary assets. The fixture writes a small built-in
 * configuration and the scenes that load it. Tests then put a stored configuration into the
 * preferences, start a scene and step until isLoading falls, after which they compare the list,
 * the preferences and the log. Downloads come from a local nginx, and those tests are skipped
 * without it; a closed port stands for a server that cannot be reached. Preferences are set after
 * the simulation is made and before Start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "game/content/android_app_config.h"
#include "game/content/app_config_data_control.h"
#include "game/content/load_app_config.h"
#include "game/content/load_app_configs.h"
#include "game/core/global_variable.h"
#include "game/register_game.h"
#include "game/reset_game_state.h"
#include "game/services/game_utility.h"
#include "tests/server/serve_process.h"
#include "tests/support/test_assets.h"

using game::LoadAppConfig;

namespace {

// Written as the built-in list file and compared as a whole string, so a change in spacing matters
// too. Its Ver of 3 agrees with the file name and with configData.json in SetUp.
constexpr const char* kBuiltInList =
    R"({"Ver":3,"web_prex":"http","web_app":"x/","Lv1":{"levelA_1":{"url":""}}})";

// Each test gets fresh folders, while simulations within one test share them, which is how a later
// run of the app is played.
class AppConfigTest : public ::testing::Test {
 protected:
  // Types are registered before any scene is loaded, since the scenes name components by type.
  // Boot refers to the template by its path, Config/Item, so the two must be renamed together.
  void SetUp() override {
    game::RegisterGameTypes();
    assets.Write("resources/configData.json",
                 R"({"Ver":3,"CRC":0,"web_prex":"http","initLevelData":"127.0.0.1:9/levels/list?app="})");
    assets.Write("resources/levelsInitData_3.json", kBuiltInList);
    assets.Template("Config/Item", R"({"name":"Item","components":[{"type":"LoadAppConfig"}]})");
    assets.Scene("Boot", R"({"objects":[{"name":"Boot","components":[
      {"type":"AppConfigDataControl","appConfigItemTemplate":"Config/Item"}]}]})");
    assets.Scene("Next", R"({"objects":[{"name":"Other"}]})");
  }

  // Each call names the same data and cache folders, so a second simulation in the same test finds
  // the preferences and cached downloads of the first.
  engine::Simulation::Config Config() {
    engine::Simulation::Config c;
    c.useBackend = false;
    c.dataDir = data.Path();
    c.cacheDir = cache.Path();
    return c;
  }

  // Looks the object up anew on each call and gives null while it does not exist yet, so waiting
  // code tests the pointer before isLoading.
  static LoadAppConfig* Loader() {
    engine::SceneObject* o = engine::SceneObject::FindActive("AppConfigDataItem");
    return o ? o->Get<LoadAppConfig>() : nullptr;
  }

  // A content tree whose level list of version 5 is a real bundle; returns its CRC.
  uint32_t PublishList(int version, const std::string& list) {
    // The version appears both in the entry's name and in the file's name: version 5 packs
    // levelsInitData_5.json into levels/list/5.bundle.
    auto packed = engine::BundlePacker::Pack({{"levelsInitData_" + std::to_string(version) + ".json",
                                               std::vector<uint8_t>(list.begin(), list.end())}});
    EXPECT_TRUE(packed.ok()) << packed.error();
    nettest::WriteFile(tree / ("levels/list/" + std::to_string(version) + ".bundle"),
                       std::string(packed->bytes.begin(), packed->bytes.end()));
    return packed->crc;
  }

  // The host must end with a slash, as the path is joined straight on. The CRC is written as a
  // string: version 5 with CRC 77 gives "Ver":5,"CRC":"77". The test compares the stored text with
  // this exact form.
  static std::string StoredConfig(const std::string& host, int ver, uint32_t crc) {
    return R"({"Ver":)" + std::to_string(ver) + R"(,"CRC":")" + std::to_string(crc) +
           R"(","web_prex":"http","initLevelData":")" + host + R"(levels/list?app="})";
  }

  testing_support::TempAssets assets;
  nettest::TempDir data, cache, tree, prefix;
};

TEST_F(AppConfigTest, FirstRunTakesTheBuiltInListOfTheBuiltInVersion) {
  engine::Simulation sim(Config());
  ASSERT_TRUE(sim.Start("Boot"));
  sim.Step(2);
  LoadAppConfig* config = Loader();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->configData_version, 3);
  EXPECT_FALSE(config->isLoading);
  EXPECT_EQ(config->levelsInitData, kBuiltInList);
  EXPECT_TRUE(sim.log().Contains("configData_version == iVersion_net_config (3)"));
  // The end of loading does not store the version. GetInitLevelData does so once it has accepted
  // the list, hence 0 here and 3 after the call.
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("levelData_ver", 0), 0);
  EXPECT_EQ(config->GetInitLevelData(), kBuiltInList);
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("levelData_ver", 0), 3);

  // The object lives across scene changes and is made once per run.
  sim.world().RequestSceneLoad("Next");
  sim.Step();
  sim.world().RequestSceneLoad("Boot");
  sim.Step(2);
  int items = 0;
  // The comparison adds 1 for each match, and returning true keeps the walk going to the last
  // object, so a duplicate would be counted.
  sim.world().ForEachActiveObject([&](engine::SceneObject& o) {
    items += o.name() == "AppConfigDataItem";
    return true;
  });
  EXPECT_EQ(items, 1);
}

TEST_F(AppConfigTest, AStoredNewerConfigurationDownloadsItsListOnceThenUsesTheCache) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed";
  const std::string list5 = R"({"Ver":5,"web_prex":"http","web_app":"h/","Lv1":{"a":{"url":"u"}}})";
  const uint32_t crc = PublishList(5, list5);
  servetest::Server server(std::string(TS_SOURCE_DIR) + "/scripts/serve", tree.Path(), prefix.Path());
  ASSERT_TRUE(server.Ok());
  // The scheme is cut off because the configuration carries it apart, as web_prex; leaving it in
  // would give the address two.
  const std::string host = server.Base().substr(std::string("http://").size());
  {
    engine::Simulation sim(Config());
    engine::PrefsStore::Get().SetString("Local_NewConfigData", StoredConfig(host, 5, crc));
    // Equal versions, 5 and 5, still take the download path, under the log line with ">" expected
    // below. Only a stored configuration older than levelData_ver skips it.
    engine::PrefsStore::Get().SetInt("levelData_ver", 5);
    ASSERT_TRUE(sim.Start("Boot"));
    sim.Step();
    LoadAppConfig* config = Loader();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->isLoading);
    EXPECT_TRUE(sim.log().Contains(
        "iVersion_net_config (5) > haveDown_levelData_ver (5) Download Init Level Data..."));
    EXPECT_TRUE(sim.log().Contains("http://" + host + "levels/list?app=&ver=5"));
    // A refresh asked for while the download runs starts nothing.
    const size_t begun = sim.log().Count("... LoadAppConfigData ......");
    config->WebDataInit();
    EXPECT_EQ(sim.log().Count("... LoadAppConfigData ......"), begun);
    ASSERT_TRUE(sim.RunUntil([&] { return !config->isLoading; }, 10));
    EXPECT_TRUE(sim.log().ContainsSubstring("== currentDownloadProgress:"));
    EXPECT_EQ(config->levelsInitData, list5);
    EXPECT_EQ(engine::PrefsStore::Get().GetString("Local_NewConfigData"), StoredConfig(host, 5, crc));
    EXPECT_EQ(config->GetInitLevelData(), list5);
    EXPECT_EQ(engine::PrefsStore::Get().GetInt("levelData_ver", 0), 5);
  }
  EXPECT_EQ(server.Hits("/levels/list?app=&ver=5"), 1);
  game::ResetGameState();  // a new run of the app
  {
    // The first simulation has ended with its block, so this one has to get the list from what was
    // left on disk. The hit count staying at 1 proves that the server was not asked again.
    engine::Simulation sim(Config());  // same folders: a later run of the app
    ASSERT_TRUE(sim.Start("Boot"));
    sim.Step();
    ASSERT_TRUE(sim.RunUntil([&] { return Loader() && !Loader()->isLoading; }, 10));
    EXPECT_EQ(Loader()->levelsInitData, list5);
  }
  EXPECT_EQ(server.Hits("/levels/list?app=&ver=5"), 1);  // served from the cache
}

// One row of the version table. The CRC is text so that a row can hold something that is not a
// number, and expectLog needs to be only part of a log line.
struct VersionCase {
  const char* label;
  int storedVer;
  int levelDataVer;
  const char* crc;
  const char* expectLog;
};

// GoogleTest finds this by its name and prints the label in place of the raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.label; }

class VersionDecision : public AppConfigTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionDecision, EndsWithTheBuiltInListWhenNothingNewCanBeHad) {
  const VersionCase& c = GetParam();
  engine::Simulation sim(Config());
  // The port is one where nothing listens, so a row that does try to download fails quickly and
  // falls back. CrcZero, for one, gives "Ver":6,"CRC":"0".
  std::string config = R"({"Ver":)" + std::to_string(c.storedVer) + R"(,"CRC":")" + c.crc +
                       R"(","web_prex":"http","initLevelData":"127.0.0.1:)" +
                       std::to_string(nettest::ClosedPort()) + R"(/levels/list?app="})";
  engine::PrefsStore::Get().SetString("Local_NewConfigData", config);
  engine::PrefsStore::Get().SetInt("levelData_ver", c.levelDataVer);
  ASSERT_TRUE(sim.Start("Boot"));
  sim.Step();
  ASSERT_TRUE(sim.RunUntil([&] { return Loader() && !Loader()->isLoading; }, 20));
  EXPECT_TRUE(sim.log().ContainsSubstring(c.expectLog)) << c.expectLog;
  EXPECT_TRUE(sim.log().Contains("... is loading end ..."));
  EXPECT_EQ(Loader()->GetInitLevelData(), kBuiltInList);
  // Nothing downloaded: the stored configuration stays as it was.
  EXPECT_EQ(engine::PrefsStore::Get().GetString("Local_NewConfigData"), config);
}

// Version 4 is below 5, so no download is tried. The other rows have 6 against 0, which calls for
// one: a CRC of "0" or "abc" counts as 0 and ends it, while 77 goes on to the closed port and then
// to built-in version 3.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionDecision,
    ::testing::Values(
        VersionCase{"OlderThanDownloaded", 4, 5, "123",
                    "iVersion_net_config (4) < haveDown_levelData_ver (5) Use Local Init Level Data..."},
        VersionCase{"CrcZero", 6, 0, "0", "InitLevelData CRC is 0"},
        VersionCase{"CrcNotANumber", 6, 0, "abc", "InitLevelData CRC is 0"},
        VersionCase{"ServerUnreachable", 6, 0, "77", "== GetLocalInitLevelData (3): "}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AppConfigTest, ABrokenListFallsBackToTheBuiltInOneAndKeepsTheStoredVersion) {
  engine::Simulation sim(Config());
  ASSERT_TRUE(sim.Start("Boot"));
  sim.Step(2);
  // 2 differs from the built-in 3, so a fallback that wrongly stored its own version would show.
  engine::PrefsStore::Get().SetInt("levelData_ver", 2);
  // In order: empty text, an array where an object is needed, no Ver, a Ver that is no number, and
  // text that is not JSON.
  for (const char* bad : {"", "[1,2]", R"({"Lv1":{}})", R"({"Ver":"x"})", "not json"}) {
    Loader()->levelsInitData = bad;
    EXPECT_EQ(Loader()->GetInitLevelData(), kBuiltInList) << bad;
    EXPECT_EQ(engine::PrefsStore::Get().GetInt("levelData_ver", 0), 2) << bad;
  }
  // A Ver given as a string of digits is accepted and stored as the number 7.
  Loader()->levelsInitData = R"({"Ver":"7","Lv1":{}})";
  Loader()->GetInitLevelData();
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("levelData_ver", 0), 7);
}

TEST_F(AppConfigTest, TheAnnouncedAppVersionIsStoredAsTheServerSaysOrAsOurOwn) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed";
  servetest::Server server(std::string(TS_SOURCE_DIR) + "/scripts/serve", tree.Path(), prefix.Path());
  ASSERT_TRUE(server.Ok());
  assets.Scene("Version", R"({"objects":[{"name":"V","components":[{"type":"LoadAppConfigs"}]}]})");
  // Each body is paired with the version to be stored. Spaces and a line end around the number are
  // ignored, text and 0 give our own version, 1, and an empty body stores nothing.
  const std::vector<std::pair<std::string, std::optional<int>>> bodies = {
      {" 7 ", 7}, {"abc", 1}, {"0", 1}, {"12\n", 12}, {"", std::nullopt}};
  for (const auto& [body, expect] : bodies) {
    nettest::WriteFile(tree / "HW_TS.json", body);
    engine::Simulation::Config c = Config();
    c.settings = {{"server.config", server.Base()}};
    engine::Simulation sim(c);
    // All bodies share one data folder, so the value of the body before must go first; otherwise
    // the 12 would still be there when the empty body expects no key.
    engine::PrefsStore::Get().DeleteAll();
    ASSERT_TRUE(sim.Start("Version"));
    auto* v = sim.Find("V")->Get<game::LoadAppConfigs>();
    EXPECT_EQ(v->appConfigDataUrl, server.Base() + "HW_TS.json");
    sim.Step();
    // The streamed lambda runs only when the wait fails, and then puts the whole log into the
    // message.
    ASSERT_TRUE(sim.RunUntil([&] { return !v->isLoading; }, 10)) << [&] {
      std::string all;
      for (auto& t : sim.log().Texts()) all += t + "\n";
      return all;
    }();
    if (expect) {
      // The default of -1 is no expected value, so a key that was never written fails the check.
      EXPECT_EQ(engine::PrefsStore::Get().GetInt("AndroidNewVersion", -1), *expect)
          << "body '" << body << "'";
    } else {
      EXPECT_FALSE(engine::PrefsStore::Get().HasKey("AndroidNewVersion")) << "empty body";
    }
  }
  // No server at all: our own version.
  engine::Simulation::Config c = Config();
  c.settings = {{"server.config", "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/"}};
  engine::Simulation sim(c);
  engine::PrefsStore::Get().DeleteAll();
  ASSERT_TRUE(sim.Start("Version"));
  auto* v = sim.Find("V")->Get<game::LoadAppConfigs>();
  sim.Step();
  ASSERT_TRUE(sim.RunUntil([&] { return !v->isLoading; }, 10));
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("AndroidNewVersion", -1), 1);
  EXPECT_TRUE(sim.log().ContainsSubstring("*-( HTTP error "));
}

TEST_F(AppConfigTest, TheHuaweiChannelUsesSimplifiedScript) {
  assets.Scene("Channel", R"({"objects":[{"name":"A","components":[
    {"type":"AndroidAppConfig","appConfigItemTemplate":"Config/Item"}]}]})");
  // Set to the other script before the start, so the check below can pass only if the component
  // changed it.
  game::GlobalVariable::osLanguage = game::GlobalVariable::OSLanguage::TraditionalChinese;
  engine::Simulation sim(Config());
  ASSERT_TRUE(sim.Start("Channel"));
  sim.Step();
  EXPECT_EQ(game::GlobalVariable::osLanguage, game::GlobalVariable::OSLanguage::SimplifiedChinese);
  // The same template is used as in Boot, but the object made from it bears another name here, so
  // Loader() would not find it.
  EXPECT_NE(sim.Find("AndroidAppConfigDataItem"), nullptr);
}

}  // namespace

namespace {

// The shipped scenes fetch the announced version once per run, at start,
// however often the home screen is visited.
TEST(AppVersionInTheShippedScenes, IsFetchedOnceAtStartAndStored) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed";
  nettest::TempDir tree, prefix;
  nettest::WriteFile(tree / "HW_TS.json", " 9 ");
  servetest::Server server(std::string(TS_SOURCE_DIR) + "/scripts/serve", tree.Path(), prefix.Path());
  ASSERT_TRUE(server.Ok());
  game::RegisterGameTypes();
  engine::Simulation::Config c;
  c.useBackend = false;
  c.settings = {{"server.config", server.Base()}};
  engine::Simulation sim(c);
  ASSERT_TRUE(sim.Start("SplashScreen"));
  // The scene's name alone is not enough: the switcher must be idle too, so that the next scene
  // change is not asked for during the last.
  auto home = [&] { return sim.currentScene() == "Home" && !engine::SceneSwitcher::Get().busy(); };
  ASSERT_TRUE(sim.RunUntil(home, 3));
  // Waited for apart from the scene, as reaching Home does not prove that the download has ended.
  ASSERT_TRUE(sim.RunUntil([] { return engine::PrefsStore::Get().HasKey("AndroidNewVersion"); }, 10));
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("AndroidNewVersion", -1), 9);
  EXPECT_TRUE(sim.log().Contains("LoadAppConfigData: " + server.Base() + "HW_TS.json"));
  for (int visit = 0; visit < 2; ++visit) {
    game::GameUtility::GoToSceneName("Level_Select");
    ASSERT_TRUE(sim.RunUntil(
        [&] { return sim.currentScene() == "Level_Select" && !engine::SceneSwitcher::Get().busy(); }, 3));
    game::GameUtility::GoToSceneName("Home");
    ASSERT_TRUE(sim.RunUntil(home, 3));
  }
  // Leaves time for a late request from the last visit to reach the server before the hits are
  // counted.
  sim.RunFor(0.5);
  EXPECT_EQ(server.Hits("/HW_TS.json"), 1);
}

}  // namespace
