// Downloaded levels whose content is hostile or broken: the layout's count,
// the loading display and the way out, the shipped copy under a refused
// scheme, and bundles whose content is refused leaving the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/dialogs.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_packer.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/play/level_net1_game_control.h"
#include "tests/levels/net_level_fixture.h"
#include "tests/net/fault_server.h"

namespace {

using engine::SceneObject;
using game::GlobalVariable;
using game::OrderedJson;
using leveltest::ListFor;
using leveltest::MakeConfig;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A three-difference layout whose "group1_count" member is written as given.
std::string Layout(const std::string& countMember) {
  // Difference k sits at y = k - 2, so the three lie at -1, 0 and 1, with marks at x = -3 and x =
  // 3. countMember goes in raw: the caller supplies the quotes, so "\"3\"" gives a JSON string and
  // "3" a bare number.
  std::string parts;
  for (int k = 1; k <= 3; ++k) {
    const std::string d = "quan" + std::to_string(k), y = std::to_string(k - 2);
    parts += (k > 1 ? "," : "") + std::string("\"") + d + "\":{\"Pos\":[\"0\",\"" + y + "\",\"0\"],\"" + d +
             "L\":[\"-3\",\"" + y + "\",\"0\"],\"Box_" + d + "L\":[\"1\",\"1\",\"0.2\"],\"" + d +
             "R\":[\"3\",\"" + y + "\",\"0\"],\"Box_" + d + "R\":[\"1\",\"1\",\"0.2\"]}";
  }
  return "{\"group1_count\":" + countMember + ",\"group1\":[\"quan1\",\"quan2\",\"quan3\"],\"parts1\":{" +
         parts + "}}";
}

// The real level's bundle with its layout, picture pair template or left picture replaced.
struct LevelT {
  // Agrees with the three differences that Layout writes, so an unchanged LevelT is the good
  // level.
  std::string layout = Layout("\"3\"");
  std::string netPics;      // empty: the real one
  std::string leftPicture;  // empty: the real one

  // Starts from the published levelb_9.1 and swaps in whatever is set. The layout is stored under
  // levelT_1, the name Visit opens. The result carries the CRC that Visit puts in the level list,
  // so altered content still passes as a sound transfer and reaches the content checks.
  engine::PackResult Pack() const {
    auto real = engine::Bundle::OpenFile(leveltest::NetLevelAssets::Tree() + "levelb_9.1");
    auto text = [&](const char* name) { return *(*real)->LoadText(name, engine::AssetKind::Template); };
    auto left = (*real)->LoadBytes("left", engine::AssetKind::Texture);
    return engine::BundlePacker::Pack(
        {{"Net_Pics.template.json", Bytes(netPics.empty() ? text("Net_Pics") : netPics)},
         {"errorIcon.template.json", Bytes(text("errorIcon"))},
         {"left.webp", leftPicture.empty() ? *left : Bytes(leftPicture)},
         {"right.webp", *(*real)->LoadBytes("right", engine::AssetKind::Texture)},
         {"CreateNetDataConfigs/levelT_1.json", Bytes(layout)}});
  }
};

class NetLevelFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    leveltest::ResetNetLevelState();
    // This flag is global, so a value left by an earlier test would carry over.
    GlobalVariable::mapOfButtonHasClick = false;
    // The probe needs an answer, or the loader would take the network to be down and the download
    // would not be tried.
    server.Add("/probe.html", {nettest::FaultServer::Mode::Reply, 200, "ok", ""});
  }
  // The dialog queue is global; a prompt left open would still be there in the next test.
  void TearDown() override { engine::Dialogs::Clear(); }

  // Each call builds a new simulation on the same data and cache folders, so a bundle kept by one
  // visit would be there for the next.
  std::unique_ptr<engine::Simulation> Sim() {
    return leveltest::NetLevelSim(data.Path(), cache.Path(), server.Url("/probe.html"));
  }

  // Serves the level and opens it; the load has settled when this returns.
  std::unique_ptr<engine::Simulation> Visit(const engine::PackResult& packed,
                                            const std::string& scheme = "http") {
    // Tests with several cases call this again for the same path with another bundle, and they
    // depend on the latest reply being the one served.
    server.Add("/levels/levelt_1.1",
               {nettest::FaultServer::Mode::Reply, 200, nettest::AsString(packed->bytes), ""});
    auto sim = Sim();
    auto list = OrderedJson::parse(ListFor(server.Url("/"), "Lv1", "levelT_1",
                                           {{"url", "x"}, {"Ver", 1}, {"CRC", std::to_string(packed->crc)}}));
    list["web_prex"] = scheme;
    // The level name and the configuration object must be in place before Start, since the level
    // scene begins loading in its first frame.
    GlobalVariable::current_levelName = "levelT_1";
    MakeConfig(list.dump());
    EXPECT_TRUE(sim->Start("level_Net1"));
    sim->RunFor(1.5);
    return sim;
  }

  // Searches the current scene without being given a simulation, so call it while the one from
  // Visit is alive.
  static game::LevelNet1_GameControl* Control() {
    return SceneObject::FindInScene<game::LevelNet1_GameControl>();
  }
  size_t CachedFiles() const { return nettest::FilesIn(cache / "bundles").size(); }

  // Its constructor points the resource root at a folder with an empty streaming directory, so a
  // level counts as shipped only when a test puts it there.
  leveltest::NetLevelAssets assets;
  nettest::TempDir data, cache;
  nettest::FaultServer server;
};

TEST_F(NetLevelFaults, ACountTheLayoutDoesNotHoldRefusesItKeepsTheDisplayAndTheBackButtonLeadsToTheMap) {
  // The layout holds three differences. The values cover counts above that, a negative one, a
  // fraction, 2147483648, which is one past the largest signed 32-bit integer, and a bare 3, which
  // differs from the accepted count just by its missing quotes.
  for (const char* count : {"\"10000000\"", "\"4\"", "\"-1\"", "\"1.5\"", "\"2147483648\"", "3"}) {
    SCOPED_TRACE(count);
    LevelT level;
    level.layout = Layout(count);
    auto sim = Visit(level.Pack());
    EXPECT_TRUE(sim->log().ContainsSubstring("level layout: \"group1_count\""));
    // Nothing of a refused layout may reach the control, not even a partly filled hint list.
    EXPECT_EQ(Control()->needCount, 0);
    EXPECT_TRUE(Control()->quanRight.empty());
    EXPECT_NE(sim->Find("NetLoading"), nullptr) << "the loading display stays";
    EXPECT_TRUE(sim->log().ContainsSubstring("dropped from the cache"));
    EXPECT_EQ(CachedFiles(), 0u);
    ASSERT_TRUE(sim->TapObject("BtnBack"));
    EXPECT_TRUE(sim->RunUntil([&] { return sim->currentScene() == "Level_Map"; }, 5));
    sim->RunFor(2);  // the switch's fade-in ends too
    // SetUp runs once per test, not once per round, so the flag is put back by hand before the
    // next visit.
    GlobalVariable::mapOfButtonHasClick = false;
  }
}

TEST_F(NetLevelFaults, TheCountTheLayoutHoldsBuildsTheLevel) {
  // The counterpart of the refusals above: the same layout with the count as the string "3". It
  // shows that the count was the cause there, and that a good bundle stays in the cache.
  auto sim = Visit(LevelT().Pack());
  EXPECT_EQ(Control()->needCount, 3);
  EXPECT_EQ(sim->Find("NetLoading"), nullptr);
  EXPECT_EQ(CachedFiles(), 1u);
  EXPECT_FALSE(sim->log().ContainsSubstring("dropped from the cache"));
}

TEST_F(NetLevelFaults, ARefusedSchemeStillLetsTheShippedCopyBuildTheLevel) {
  const engine::PackResult packed = LevelT().Pack();
  for (const char* scheme : {"file", "javascript", ""}) {
    SCOPED_TRACE(scheme);
    // Removing a file that is not there is no error, which covers the first round.
    std::filesystem::remove(assets.Streaming() + "/levelt_1.1");
    // The stream is a temporary that closes at the end of this statement, so the copy is complete
    // before Visit starts. Its name is the lower-case level name, a dot and the version.
    std::ofstream(assets.Streaming() + "/levelt_1.1", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed->bytes.data()),
               static_cast<std::streamsize>(packed->bytes.size()));
    auto sim = Visit(packed, scheme);
    // The refusal is logged as well, although the shipped copy builds the level.
    EXPECT_TRUE(sim->log().ContainsSubstring("refused level address scheme"));
    EXPECT_TRUE(sim->log().ContainsSubstring("load local bundle1: "));
    EXPECT_NE(sim->Find("Net_Pics"), nullptr);
    EXPECT_EQ(Control()->needCount, 3);
    EXPECT_EQ(sim->Find("NetLoading"), nullptr);
  }
  // Without a shipped copy nothing is fetched under that scheme.
  std::filesystem::remove(assets.Streaming() + "/levelt_1.1");
  auto sim = Visit(packed, "file");
  // A level that ends unbuilt this way keeps the display up for a short while; the extra time lets
  // that pass.
  sim->RunFor(0.6);
  EXPECT_EQ(sim->Find("Net_Pics"), nullptr);
  // The server counts for the whole test, so zero also covers the three visits above.
  EXPECT_EQ(server.Requests("/levels/levelt_1.1"), 0);
  EXPECT_EQ(sim->Find("NetLoading"), nullptr);
}

TEST_F(NetLevelFaults, ABundleWithRefusedContentLeavesTheCacheAndIsFetchedAgain) {
  struct Case {
    const char* what;
    LevelT level;
    const char* logged;
  };
  // Each starts as the good level and has a single part replaced below, so the logged refusal can
  // be traced to that part.
  LevelT unsafe, undecodable, broken, missing, crowded;
  // Thousands of differences would be built and walked every frame.
  std::string group, parts;
  // Count, group and parts agree at 20000, which leaves the limit of 64 as the reason for refusal.
  for (int k = 1; k <= 20000; ++k) {
    const std::string d = "quan" + std::to_string(k);
    group += (k > 1 ? ",\"" : "\"") + d + "\"";
    parts += (k > 1 ? ",\"" : "\"") + d + "\":{\"Pos\":[0,0,0],\"" + d + "L\":[0,0,0],\"Box_" + d +
             "L\":[1,1,0],\"" + d + "R\":[1,0,0],\"Box_" + d + "R\":[1,1,0]}";
  }
  crowded.layout = "{\"group1_count\":\"20000\",\"group1\":[" + group + "],\"parts1\":{" + parts + "}}";
  // The component is a real game type, but one that a downloaded template may not name.
  unsafe.netPics =
      R"({"name":"Net_Pics","children":[{"name":"L","components":[{"type":"SceneLoadNetDataControl"}]},
                      {"name":"R"}]})";
  undecodable.leftPicture = "RIFF\x20\0\0\0WEBPVP8L this is no picture";
  // A sound header and length over a damaged body: only the decode finds it.
  LevelT damaged;
  {
    auto real = engine::Bundle::OpenFile(leveltest::NetLevelAssets::Tree() + "levelb_9.1");
    std::vector<uint8_t> left = *(*real)->LoadBytes("left", engine::AssetKind::Texture);
    std::fill(left.begin() + 40, left.end(), uint8_t{0xff});
    // Assigned as a range, not as a C string, so zero bytes inside the picture are kept.
    damaged.leftPicture.assign(left.begin(), left.end());
  }
  // The count also disagrees with the single entry in the group, but the expected message is the
  // one about parts1.
  broken.layout = R"({"group1_count":"3","group1":["quan1"]})";
  // The 10,000 brackets are not closed, so this is not valid JSON either; the expected message
  // still names the nesting.
  missing.layout = "{\"a\":" + std::string(10000, '[');
  const std::vector<Case> cases = {
      {"unsafe component type", unsafe, "type not allowed in downloaded content"},
      {"undecodable picture", undecodable, "picture \"left\" cannot be used"},
      {"picture damaged past its header", damaged, "picture \"left\" cannot be used"},
      {"layout that fails to read", broken, "level layout: no \"parts1\" object"},
      {"layout nested too deeply", missing, "level layout: nested too deeply"},
      {"layout of 20,000 differences", crowded, "level layout: 20000 differences, more than the 64"},
  };
  // Requests made by earlier cases, as the server's counter runs on through the test. In the third
  // case this is 4, so the two visits must bring the counter to 5 and 6.
  int requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::PackResult packed = c.level.Pack();
    // A bundle left in the cache by the first visit could serve the second without a request.
    for (int visit = 1; visit <= 2; ++visit) {
      auto sim = Visit(packed);
      EXPECT_TRUE(sim->log().ContainsSubstring(c.logged));
      EXPECT_TRUE(sim->log().ContainsSubstring("has content that was refused; dropped from the cache"));
      EXPECT_EQ(CachedFiles(), 0u);
      EXPECT_EQ(server.Requests("/levels/levelt_1.1"), requests + visit) << "every visit fetches it again";
    }
    requests += 2;
  }
}

// A damaged built-in configuration or level list says what failed.
TEST_F(NetLevelFaults, ADamagedBuiltInListOrConfigurationIsNamedInTheLog) {
  namespace fs = std::filesystem;
  struct Case {
    const char* file;
    const char* text;
    const char* logged;
  };
  for (const Case& c :
       std::vector<Case>{{"levelsInitData_3.json", "[1,2]",
                          "built-in level list \"levelsInitData_3\" is not a JSON object"},
                         {"levelsInitData_3.json", "{\"Lv1\":{}}",
                          "built-in level list \"levelsInitData_3\" has no integer \"Ver\""},
                         {"configData.json", "{broken",
                          "built-in app configuration \"configData\" is not a JSON object"}}) {
    SCOPED_TRACE(std::string(c.file) + " " + c.text);
    // The built resources, with the one file damaged.
    nettest::TempDir temp;
    const fs::path root = temp.Path(), built = TS_TEST_ASSET_DIR;
    // Links are enough outside resources. Inside it one file must differ, so that folder is made
    // for real and its other files are linked one by one.
    for (const auto& e : fs::directory_iterator(built))
      if (e.path().filename() != "resources")
        fs::create_directory_symlink(e.path(), root / e.path().filename());
    fs::create_directories(root / "resources");
    for (const auto& e : fs::directory_iterator(built / "resources"))
      if (e.path().filename() != c.file)
        fs::create_symlink(e.path(), root / "resources" / e.path().filename());
    // The damaged file was left out of the links, so this creates a new file; through a link it
    // would overwrite the built resource.
    std::ofstream(root / "resources" / c.file) << c.text;
    // This is the root set by the assets member, not the built folder itself.
    const std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(root.string());
    {
      // Scoped so that the simulation is gone before the root is switched back and temp is
      // deleted.
      auto sim = Sim();
      game::LoadAppConfig* config = MakeConfig("");
      // MakeConfig just stores its list, so the configuration's own loading is started here. The
      // log is checked after both this call and half a second in the map scene.
      config->WebDataInit();
      ASSERT_TRUE(sim->Start("Level_Map"));
      sim->RunFor(0.5);
      EXPECT_TRUE(sim->log().ContainsSubstring(c.logged));
    }
    engine::Resources::SetRoot(previous);
  }
}

}  // namespace
