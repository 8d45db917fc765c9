/*
 * Opens levels in the level_Net1 scene from a shipped bundle, from a download, and with neither to
 * be had. A test chooses what is shipped, what the probe and the level address answer, and what
 * the level list says; it sets the level name and the configuration object, then starts the scene.
 * Outcomes are read from the log, the scene's objects, the dialog queue, the cache folder and the
 * server's request counts. Level state, dialogs and the resource root are global, so the fixture
 * resets or restores them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/dialogs.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_builder.h"
#include "game/content/level_list_index.h"
#include "game/content/scene_load_net_data_control.h"
#include "game/play/error_control_for_net.h"
#include "game/play/level_net1_game_control.h"
#include "game/services/game_utility.h"
#include "tests/levels/net_level_fixture.h"
#include "tests/net/fault_server.h"

namespace {

using engine::SceneObject;
using game::GlobalVariable;
using game::OrderedJson;
using leveltest::ListFor;
using leveltest::MakeConfig;

// With its defaults a test is offline and has nothing shipped: Sim probes a closed port, and
// assets begins with an empty streaming folder. Tests opt in to a server or a shipped copy.
class NetLevelLoad : public ::testing::Test {
 protected:
  void SetUp() override { leveltest::ResetNetLevelState(); }
  void TearDown() override { engine::Dialogs::Clear(); }

  // A simulation whose probe goes to probe (a closed port when empty).
  std::unique_ptr<engine::Simulation> Sim(const std::string& probe = {}) {
    return leveltest::NetLevelSim(data.Path(), cache.Path(), probe.empty() ? Closed() + "probe.html" : probe);
  }
  // Ends in a slash so that a page name can be appended and ListFor can append its levels folder
  // to the part after "://".
  static std::string Closed() { return "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/"; }

  // Opens level_Net1 for a level of this list and runs until the load settled.
  void Open(engine::Simulation& sim, const std::string& level, const std::string& list) {
    // Both come before Start, because a shipped level is already built in the scene's first frame.
    GlobalVariable::current_levelName = level;
    MakeConfig(list);
    // A failed ASSERT returns from Open alone; the calling test goes on.
    ASSERT_TRUE(sim.Start("level_Net1"));
    sim.RunFor(1.0);
  }

  static game::LevelNet1_GameControl* Control() {
    return SceneObject::FindInScene<game::LevelNet1_GameControl>();
  }
  static game::SceneLoadNetDataControl* Loader() {
    return SceneObject::FindInScene<game::SceneLoadNetDataControl>();
  }
  size_t CachedFiles() const { return nettest::FilesIn(cache / "bundles").size(); }

  leveltest::NetLevelAssets assets;
  nettest::TempDir data, cache;
};

TEST_F(NetLevelLoad, ShippedLevelIsBuiltAtOnceWithoutProbeOrTransfer) {
  assets.Ship("levelb_1.1");
  auto sim = Sim();
  GlobalVariable::current_levelName = "levelB_1";
  MakeConfig(ListFor(Closed()));
  ASSERT_TRUE(sim->Start("level_Net1"));
  // The scene's first frame: no frame is spent waiting for the shipped copy.
  sim->Step();
  EXPECT_TRUE(
      sim->log().ContainsSubstring("load local bundle1: file://" + assets.Streaming() + "/levelb_1.1"));
  EXPECT_EQ(sim->Find("NetLoading"), nullptr) << "hidden right after building";
  SceneObject* pics = sim->Find("Net_Pics");
  ASSERT_NE(pics, nullptr);
  EXPECT_NEAR(pics->transform().position().y, sim->Find("CenterPoint")->transform().position().y, 1e-6);
  // The camera belongs to the scene and not to the bundle, so building the level has to link it
  // into both pictures.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(pics->GetChild(i)->Get<game::ErrorControlForNet>()->camera.get(),
              sim->Find("Main Camera")->Get<engine::Camera>());
  auto* control = Control();
  EXPECT_EQ(control->needCount, 3);
  ASSERT_EQ(control->quanRight.size(), 3u);
  // Hints go by index: entry k - 1 is the right mark of difference k, so entry 0 is quan1R.
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(control->quanRight[k - 1].get(), sim->Find("quan" + std::to_string(k) + "R"));
  EXPECT_TRUE(control->HasPendingCall("PlayGuiderSound"));
  // Outside the authoring scenes the marks keep the template's look until found.
  EXPECT_FLOAT_EQ(sim->Find("quan2L")->Get<engine::AtlasSprite>()->color.a, 0.0f);
  EXPECT_FALSE(sim->log().Contains("no cache"));
  // A shipped bundle is used where it lies and is not copied into the cache.
  EXPECT_EQ(CachedFiles(), 0u);
}

// The level scene takes the list's reading the map made (or the last open
// made): an unchanged list is not read again however long it is; a new one is.
TEST_F(NetLevelLoad, AnUnchangedLevelListIsNotReadAgainAtEveryOpen) {
  assets.Ship("levelb_1.1");
  const std::string list = ListFor(Closed());
  auto grown = OrderedJson::parse(list);
  // The new entry goes into another group and leaves levelB_1 alone, so it is the changed text of
  // the list that forces a new reading.
  grown["Lv3"]["levelZ_1"] = {{"url", "levelz_1.1"}, {"Ver", "1"}, {"CRC", "7"}};
  const struct {
    std::string list;
    // Whether the visit is expected to read the list. It is false while the text equals the last
    // one read, and the call to For below makes that hold for the first visit too.
    bool read;
  } visits[] = {{list, false}, {list, false}, {grown.dump(), true}, {grown.dump(), false}};
  game::LevelListIndex::For(list);  // the map's reading
  for (const auto& v : visits) {
    // A new simulation for each visit: the reading has to outlive the one that made it.
    auto sim = Sim();
    GlobalVariable::current_levelName = "levelB_1";
    MakeConfig(v.list);
    ASSERT_TRUE(sim->Start("level_Net1"));
    sim->Step();
    EXPECT_EQ(game::LevelListIndex::LastWasRead(), v.read);
    EXPECT_NE(sim->Find("Net_Pics"), nullptr);
    EXPECT_EQ(Loader()->level_version, "1");
  }
}

TEST_F(NetLevelLoad, OfflineWithNothingShowsTheBoxWhoseButtonLeadsToTheMap) {
  // A shipped copy of another version has another file name.
  assets.Ship("levelb_1.1", "levelb_1.2");
  auto sim = Sim();
  Open(*sim, "levelB_1", ListFor(Closed()));
  // The list asks for version 1, so levelb_1.1 is looked for and the file shipped as levelb_1.2 is
  // passed over.
  EXPECT_TRUE(
      sim->log().ContainsSubstring("local bundle not found2: file://" + assets.Streaming() + "/levelb_1.1"));
  EXPECT_TRUE(sim->log().Contains("no cache"));
  EXPECT_TRUE(sim->log().Contains("network connect fail"));
  ASSERT_EQ(engine::Dialogs::PendingCount(), 1);
  EXPECT_EQ(engine::Dialogs::PendingTitle(), game::GameUtility::LocalizedString("NetWorkFailed"));
  EXPECT_EQ(sim->Find("Net_Pics"), nullptr);
  // Behind the box a plain loading screen, not a half-built level: the shade
  // is opaque and reaches past the view (10 units tall) on every side.
  auto* shade = sim->Find("Shade")->Get<engine::AtlasSprite>();
  EXPECT_FLOAT_EQ(shade->color.a, 1.0f);
  EXPECT_GT(shade->size.y, 20.0f);
  EXPECT_GT(shade->size.x, 40.0f);
  // The box has no Cancel button. The failed answer must leave it open, since the next line
  // answers the same box.
  EXPECT_FALSE(sim->AnswerNextDialog("Cancel"));
  ASSERT_TRUE(sim->AnswerNextDialog(game::GameUtility::LocalizedString("OK1")));
  EXPECT_TRUE(sim->log().Contains("gameControl.ClickBackToMap()"));
  EXPECT_TRUE(sim->RunUntil([&] { return sim->currentScene() == "Level_Map"; }, 5));
}

// The box comes in the writing the child's settings chose, as the splash reads it.
TEST_F(NetLevelLoad, TheNetworkBoxFollowsTheChosenScript) {
  struct Case {
    const char* stored;
    const char* title;
  } cases[] = {{"SimplifiedChinese", "网络不可用，请稍后再试。"},
               {"TraditionalChinese", "網絡不可用，請稍後再試。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto sim = Sim();
    // Stored once the simulation exists and read back before Open, so the choice is in effect by
    // the time the box is made.
    engine::PrefsStore::Get().SetString("OSLanguage", c.stored);
    GlobalVariable::GetUserSavedLanguage();
    Open(*sim, "levelB_1", ListFor(Closed()));
    ASSERT_EQ(engine::Dialogs::PendingCount(), 1);
    EXPECT_EQ(engine::Dialogs::PendingTitle(), c.title);
    // Both scripts write the button the same way, so one label answers either box.
    EXPECT_TRUE(sim->AnswerNextDialog("好的"));
    engine::Dialogs::Clear();
  }
}

TEST_F(NetLevelLoad, ProgressClipsTheBarAndShowsAWholePercentage) {
  auto sim = Sim();
  Open(*sim, "levelB_1", ListFor(Closed()));
  game::SceneLoadNetDataControl* loader = Loader();
  ASSERT_NE(loader, nullptr);
  // Called directly, as no transfer runs offline. 0.456 clips the bar to that share of its width,
  // and 45.6 percent is shown as 46%, not cut down to 45%.
  loader->LoadingProcess(0.456f);
  EXPECT_FLOAT_EQ(loader->loadingBlock->clipRect.width, 0.456f);
  EXPECT_FLOAT_EQ(loader->loadingBlock->clipRect.x, 0);
  EXPECT_FLOAT_EQ(loader->loadingBlock->clipRect.height, 1);
  EXPECT_EQ(loader->loadingProgressText->text, "46%");
  // A value above 1 is ignored, not limited to 1: the bar and the text keep what the previous call
  // set.
  loader->LoadingProcess(1.5f);
  EXPECT_FLOAT_EQ(loader->loadingBlock->clipRect.width, 0.456f);
  EXPECT_EQ(loader->loadingProgressText->text, "46%");
}

// Levels that end without being built, each with its log line and no transfer.
struct EndCase {
  const char* what;
  std::string level;
  OrderedJson entry;  // null: the built list's own
  std::string scheme = "http";
  const char* logged;
};

TEST_F(NetLevelLoad, RefusedOrUnfetchableLevelsEndWithoutBuilding) {
  // One server serves the four cases, so the request count checked at the end of a round covers
  // the earlier rounds too.
  nettest::FaultServer server;
  server.Add("/probe.html", {nettest::FaultServer::Mode::Reply, 200, "ok", ""});
  const std::vector<EndCase> cases = {
      {"CRC 0", "levelB_9", {{"url", "x"}, {"Ver", "1"}, {"CRC", "0"}}, "http", "Level Detail Data CRC is 0"},
      {"bad level name", "../../levelB_9", nullptr, "http", "refused level name"},
      {"bad version",
       "levelB_9",
       {{"url", "x"}, {"Ver", "1/../../x"}, {"CRC", "5"}},
       "http",
       "refused level version"},
      {"file scheme", "levelB_9", nullptr, "file", "refused level address scheme \"file\""},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The probe gets an answer, so a case cannot end by the offline route; the dialog count of 0
    // below confirms it.
    auto sim = Sim(server.Url("/probe.html"));
    auto list = OrderedJson::parse(ListFor(server.Url("/")));
    list["web_prex"] = c.scheme;
    // A null entry leaves the built list as it is; otherwise the entry is added to group Lv1 or
    // replaces the one there.
    if (!c.entry.is_null()) list["Lv1"][c.level] = c.entry;
    GlobalVariable::current_levelName = c.level;
    MakeConfig(list.dump());
    ASSERT_TRUE(sim->Start("level_Net1"));
    // The probe is a real transfer: how many frames it takes depends on the machine's load.
    ASSERT_TRUE(sim->RunUntil([&] { return sim->log().ContainsSubstring(c.logged); }, 5.0));
    // The two waits lie on either side of the half second: at 0.3 seconds the display is still up,
    // at 0.6 it is gone.
    sim->RunFor(0.3);
    EXPECT_NE(sim->Find("NetLoading"), nullptr) << "the display stays for half a second";
    sim->RunFor(0.3);
    EXPECT_EQ(sim->Find("NetLoading"), nullptr);
    EXPECT_EQ(sim->Find("Net_Pics"), nullptr);
    EXPECT_EQ(engine::Dialogs::PendingCount(), 0);
    EXPECT_EQ(server.Requests("/levels/levelb_9.1"), 0);
  }
  EXPECT_EQ(CachedFiles(), 0u);
}

TEST_F(NetLevelLoad, MissingRightMarkLeavesAGapInTheHintList) {
  auto opened = engine::Bundle::OpenFile(leveltest::NetLevelAssets::Tree() + "levelb_9.1");
  ASSERT_TRUE(opened.ok());
  // quan2 has no right mark and no box for one, while the count and the group still say three.
  const std::string layout = R"({"group1_count":"3","group1":["quan1","quan2","quan3"],"parts1":{
    "quan1":{"Pos":["0","0","0"],"quan1L":["-3","0","0"],"Box_quan1L":["1","1","0.2"],
             "quan1R":["3","0","0"],"Box_quan1R":["1","1","0.2"]},
    "quan2":{"Pos":["0","1","0"],"quan2L":["-3","1","0"],"Box_quan2L":["1","1","0.2"]},
    "quan3":{"Pos":["0","-1","0"],"quan3L":["-3","-1","0"],"Box_quan3L":["1","1","0.2"],
             "quan3R":["3","-1","0"],"Box_quan3R":["1","1","0.2"]}}})";
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  auto templateText = [&](const char* name) {
    return text(*(*opened)->LoadText(name, engine::AssetKind::Template));
  };
  // The bundle holds no pictures; the layout and the two templates are enough for what is checked
  // here.
  auto packed = engine::BundlePacker::Pack({{"Net_Pics.template.json", templateText("Net_Pics")},
                                            {"errorIcon.template.json", templateText("errorIcon")},
                                            {"CreateNetDataConfigs/levelT_1.json", text(layout)}});
  ASSERT_TRUE(packed.ok());
  nettest::FaultServer server;
  server.Add("/probe.html", {nettest::FaultServer::Mode::Reply, 200, "ok", ""});
  server.Add("/levels/levelt_1.1",
             {nettest::FaultServer::Mode::Reply, 200, nettest::AsString(packed->bytes), ""});
  auto sim = Sim(server.Url("/probe.html"));
  // Ver is a number here and a string in other entries; this one must still lead to the file name
  // levelt_1.1. The CRC is taken from the bytes just packed, so the download matches its entry.
  Open(*sim, "levelT_1",
       ListFor(server.Url("/"), "Lv1", "levelT_1",
               {{"url", "x"}, {"Ver", 1}, {"CRC", std::to_string(packed->crc)}}));
  EXPECT_TRUE(sim->log().Contains("network can connect"));
  auto* control = Control();
  EXPECT_EQ(control->needCount, 3);
  ASSERT_EQ(control->quanRight.size(), 3u);
  EXPECT_EQ(control->quanRight[0].get(), sim->Find("quan1R"));
  // The gap stays as a null entry and the list does not close up, so index 2 still means quan3.
  // Code that walks quanRight has to allow for null.
  EXPECT_EQ(control->quanRight[1].get(), nullptr);
  EXPECT_EQ(control->quanRight[2].get(), sim->Find("quan3R"));
  EXPECT_NE(sim->Find("Net_Pics"), nullptr);
}

TEST_F(NetLevelLoad, DownloadBrokenHalfwayFallsBackToTheShippedCopyAndCachesNothing) {
  const std::string bundle = nettest::ReadFile(leveltest::NetLevelAssets::Tree() + "levelb_9.1");
  nettest::FaultServer server;
  server.Add("/probe.html", {nettest::FaultServer::Mode::Reply, 200, "ok", ""});
  // The body is the published bundle and the fault lies in the transfer alone, so the built list's
  // own version and CRC can stay.
  server.Add("/levels/levelb_9.1", {nettest::FaultServer::Mode::Truncated, 200, bundle, ""});
  for (bool shipped : {false, true}) {
    SCOPED_TRACE(shipped ? "shipped copy" : "nothing shipped");
    auto sim = Sim(server.Url("/probe.html"));
    GlobalVariable::current_levelName = "levelB_9";
    MakeConfig(ListFor(server.Url("/")));
    ASSERT_TRUE(sim->Start("level_Net1"));
    // The first look for a shipped copy must have failed before one is put there; shipped earlier,
    // it would build the level without a download.
    ASSERT_TRUE(sim->RunUntil([&] { return sim->log().ContainsSubstring("local bundle not found2"); }, 2));
    // The copy turns up only for the fallback, as when the first look cannot reach it.
    if (shipped) assets.Ship("levelb_9.1");
    // Logged in both rounds, so this line reports the attempt at the fallback and not its success.
    ASSERT_TRUE(
        sim->RunUntil([&] { return sim->log().ContainsSubstring("load local bundle2: file://"); }, 10));
    sim->RunFor(0.6);
    // Without any bundle nothing is built and the loading display stays.
    EXPECT_EQ(sim->Find("NetLoading") == nullptr, shipped);
    EXPECT_EQ(sim->Find("Net_Pics") != nullptr, shipped);
    EXPECT_EQ(Control()->needCount, shipped ? 3 : 0);
    // Half a bundle must not be kept, or a later visit could find it in the cache.
    EXPECT_EQ(CachedFiles(), 0u);
    // Ship copies without leave to overwrite, so a file left here would make another Ship of the
    // same name fail. In the round that shipped nothing, the removal does nothing.
    std::filesystem::remove(assets.Streaming() + "/levelb_9.1");
  }
}

}  // namespace
