#include <string>
#include <vector>

#include "engine/bundle/bundle_cache.h"
#include "engine/bundle/bundle_crc.h"
#include "engine/ui/ui_node.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/apps_list_net_control.h"
#include "tests/pages/pages_fixture.h"

namespace {

using parentstest::ParentsTest;
using parentstest::ServedTree;
using parentstest::Shipped;
using GV = game::GlobalVariable;
using GA = game::GlobalVariable_Android;

const std::vector<std::string> kShippedTitles = {"宝宝拼图", "小鱼数数", "颜色气球", "动物唱歌", "星星连线"};
const std::vector<std::string> kNewerTitles = {"形状宝盒", "星星连线", "宝宝拼图", "小鱼数数", "颜色气球", "动物唱歌"};

std::string Descriptor(const std::string& ab, const std::string& crc, const std::string& web, const std::string& ver) {
  return R"({"A": {"ab": ")" + ab + R"(", "crc": ")" + crc + R"(", "web": ")" + web + R"(", "Ver": ")" + ver + R"("}})";
}

uint32_t CrcOf(const std::string& file) {
  const std::string bytes = nettest::ReadFile(file);
  return engine::Crc32({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

class AppsList : public ParentsTest {
 protected:
  void SetUp() override {
    ParentsTest::SetUp();
    if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
    ASSERT_TRUE(tree.Ok());
  }
  // Opens the more-apps scene and waits until the list is built or the loading gave up.
  void Open(engine::Simulation& sim) {
    ASSERT_TRUE(sim.Start("AppsList"));
    sim.RunUntil([&] { return ListItem(sim, 0) != nullptr; }, 5);
    sim.Step(2);
  }
  // Requests for any more-apps bundle so far.
  size_t BundleRequests() const {
    const std::string log = tree.AccessLog();
    size_t n = 0;
    for (size_t at = log.find("GET /HW/AppsList/appslist."); at != std::string::npos;
         at = log.find("GET /HW/AppsList/appslist.", at + 1))
      ++n;
    return n;
  }
  ServedTree tree;
};

// Which bundle a descriptor leads to, and what reaches the server for it.
TEST_F(AppsList, TheDescriptorDecidesBetweenTheShippedCopyAndADownload) {
  const std::string web = tree.AppsWeb();
  tree.Copy(Shipped("appslist.3"), "HW/AppsList/appslist.3");
  const std::string crc4 = std::to_string(CrcOf(parentstest::BuiltTree() + "/HW/AppsList/appslist.4"));
  const std::string crc3 = std::to_string(CrcOf(Shipped("appslist.3")));
  struct Case {
    const char* what;
    std::string descriptor;
    const char* fetched;  // bundle path asked of the server, or none
    int version;          // cache version of a download
    std::vector<std::string> titles;
    std::string log;
  } cases[] = {
      {"the shipped copy by name and CRC", Descriptor("appslist.3", "2196459367", web, "3"), nullptr, 0,
       kShippedTitles, "Load Local Data"},
      {"the shipped name with another CRC", Descriptor("appslist.3", crc3, web, "3"), "appslist.3", 3, kShippedTitles,
       "LoadUIPackage url: " + web + "appslist.3"},
      {"a newer bundle", Descriptor("appslist.4", crc4, web, "4"), "appslist.4", 4, kNewerTitles,
       "LoadUIPackage url: " + web + "appslist.4"},
      {"a version that is no number", Descriptor("appslist.4", crc4, web, "four"), "appslist.4", 0, kNewerTitles,
       ""},
      {"CRC 0: no check", Descriptor("appslist.4", "0", web, "4"), "appslist.4", 4, kNewerTitles, ""},
      {"a CRC that does not match", Descriptor("appslist.4", "12345", web, "4"), "appslist.4", -1, kShippedTitles,
       ""},
      {"a bundle that is not there", Descriptor("appslist.9", crc4, web, "9"), "appslist.9", -1, kShippedTitles,
       ""},
      {"a local address", Descriptor("appslist.3", "1", "file:///" + std::string(TS_TEST_ASSET_DIR) + "/streaming/", "3"),
       nullptr, -1, kShippedTitles, "only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::ResetGameState();
    GV::osLanguage = GV::OSLanguage::SimplifiedChinese;
    tree.Write("HW/AppsList/HW_AppList3.json", c.descriptor);
    const int before = c.fetched ? tree.Hits(std::string("/HW/AppsList/") + c.fetched) : 0;
    const size_t bundlesBefore = BundleRequests();
    auto sim = MakeSim(tree.Base());
    Open(*sim);
    EXPECT_EQ(ListTitles(*sim), c.titles);
    if (!c.log.empty()) {
      EXPECT_TRUE(sim->log().ContainsSubstring(c.log));
    }
    if (c.fetched) {
      const std::string address = web + c.fetched;
      EXPECT_EQ(tree.Hits(std::string("/HW/AppsList/") + c.fetched), before + 1);
      if (c.version >= 0) {
        EXPECT_TRUE(engine::BundleCache::Get().IsCached(address, c.version));
      } else {
        EXPECT_FALSE(engine::BundleCache::Get().IsCached(address, 4)) << "a failed fetch leaves nothing";
      }
    } else {
      EXPECT_EQ(BundleRequests(), bundlesBefore) << "nothing downloaded";
    }
  }
}

// A second visit with the same descriptor takes the cached bundle: one small request, no download.
TEST_F(AppsList, AnUnchangedDescriptorCostsOneRequestOnTheNextVisit) {
  const std::string crc4 = std::to_string(CrcOf(parentstest::BuiltTree() + "/HW/AppsList/appslist.4"));
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.4", crc4, tree.AppsWeb(), "4"));
  nettest::TempDir cache;
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    game::ResetGameState();
    engine::Simulation::Config c;
    c.cacheDir = cache.Path();
    c.settings = {{"server.moreApps", tree.Base()}};
    engine::Simulation sim(c);
    Open(sim);
    EXPECT_EQ(ListTitles(sim).size(), kNewerTitles.size());
    EXPECT_EQ(tree.Hits("/HW/AppsList/HW_AppList3.json"), visit);
    EXPECT_EQ(tree.Hits("/HW/AppsList/appslist.4"), 1);
  }
}

TEST_F(AppsList, BrokenDescriptorsShowNoListAndAServerDownShowsTheShippedOne) {
  struct Case {
    const char* what;
    const char* descriptor;  // null: the server is not reachable
    bool list;
  } cases[] = {{"not JSON", "{ nope", false},
               {"no \"A\"", R"({"B": {}})", false},
               {"\"A\" lacks \"web\"", R"({"A": {"ab": "appslist.4", "crc": "1", "Ver": "4"}})", false},
               {"\"A\" is a list", R"({"A": ["ab", "crc", "web", "Ver"]})", false},
               {"server down", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::ResetGameState();
    GV::osLanguage = GV::OSLanguage::SimplifiedChinese;
    if (c.descriptor) tree.Write("HW/AppsList/HW_AppList3.json", c.descriptor);
    auto sim = MakeSim(c.descriptor ? tree.Base() : "");
    Open(*sim);
    if (c.list) {
      EXPECT_EQ(ListTitles(*sim), kShippedTitles);
      ASSERT_TRUE(sim->TapObject("btnClose"));
      ASSERT_TRUE(Arrived(*sim, "Home"));
      EXPECT_EQ(engine::UIPackages::Find("AppsList"), nullptr) << "packages are removed on leaving";
    } else {
      EXPECT_EQ(sim->Find("apps_list"), nullptr);
      EXPECT_TRUE(sim->log().ContainsSubstring("AppsList: the descriptor is not an object"));
    }
  }
}

// Titles and descriptions in the current script: simplified only for SimplifiedChinese.
TEST_F(AppsList, EntriesShowTheTextsOfTheScript) {
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.3", "2196459367", tree.AppsWeb(), "3"));
  struct Case {
    GV::OSLanguage script;
    const char* title;
    const char* desc;
  } cases[] = {{GV::OSLanguage::SimplifiedChinese, "宝宝拼图", "把小块拼成一幅画，越拼越有趣"},
               {GV::OSLanguage::TraditionalChinese, "寶寶拼圖", "把小塊拼成一幅畫，越拼越有趣"},
               {GV::OSLanguage::English, "寶寶拼圖", "把小塊拼成一幅畫，越拼越有趣"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    game::ResetGameState();
    GV::osLanguage = c.script;
    auto sim = MakeSim(tree.Base());
    Open(*sim);
    engine::SceneObject* first = ListItem(*sim, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextOf(first, "appTitle"), c.title);
    EXPECT_EQ(TextOf(first, "appDesc"), c.desc);
    auto* icon = first->FindChild("appIcon")->Get<engine::UIImage>();
    EXPECT_EQ(icon->item(), "icon_puzzle");
    EXPECT_TRUE(icon->shown());
    EXPECT_EQ(sim->Find("title"), nullptr) << "the title loader is hidden";
  }
}

// A tap on an entry opens its store page: AppGallery by its id on that channel, the market elsewhere.
TEST_F(AppsList, AnEntryOpensItsStorePageForTheChannel) {
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.3", "2196459367", tree.AppsWeb(), "3"));
  struct Case {
    GA::AppChannel channel;
    int index;
    const char* url;
  } cases[] = {{GA::AppChannel::Huawei, 0, "https://appgallery.huawei.com/#/app/C100200301"},
               {GA::AppChannel::Huawei, 2, "https://appgallery.huawei.com/#/app/C100200303"},
               {GA::AppChannel::XiaoMi, 1, "market://details?id=org.twinspot.fishcount"},
               {GA::AppChannel::GooglePlay, 0, "market://details?id=org.twinspot.puzzle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    game::ResetGameState();
    GA::appChannel = c.channel;
    auto sim = MakeSim(tree.Base());
    Open(*sim);
    engine::SceneObject* item = ListItem(*sim, c.index);
    ASSERT_NE(item, nullptr);
    const engine::Rect r = engine::UINode::Of(item)->ScreenRect();
    sim->TapScreen(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    sim->Step(2);
    EXPECT_LT(item->transform().localScale().x, 1.0f) << "pressed";
    sim->RunFor(0.3);
    ASSERT_EQ(sim->openedUrls().size(), 1u);
    EXPECT_EQ(sim->openedUrls().back(), c.url);
    EXPECT_NEAR(item->transform().localScale().x, 1.0f, 1e-3);
  }
}

TEST_F(AppsList, TheListScreenshot) {
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.3", "2196459367", tree.AppsWeb(), "3"));
  GV::osLanguage = GV::OSLanguage::SimplifiedChinese;
  auto sim = MakeSim(tree.Base(), {}, 1280, 800);
  Open(*sim);
  EXPECT_TRUE(sim->Screenshot(Artifact("apps-list.png")).ok());
}

// The simpler screen: the shipped "appslist.1", ids of the built-in resource, entries as the template has them.
TEST_F(AppsList, TheSimplerScreenShowsTheShippedListAsItIs) {
  auto sim = MakeSim("");
  ASSERT_TRUE(sim->Start("Home"));
  sim->Step();
  // After the home screen, whose configuration picks simplified writing on this channel.
  GV::osLanguage = GV::OSLanguage::TraditionalChinese;
  engine::SceneObject* o = engine::SceneObject::Create("NetControl");
  auto* control = o->Add<game::AppsList_NetControl>();
  control->configDataName = "AppsListConfig";
  ASSERT_TRUE(sim->RunUntil([&] { return ListItem(*sim, 0) != nullptr; }, 5));
  EXPECT_EQ(control->appIds, (std::vector<std::string>{"puzzle", "fish", "balloon"}));
  EXPECT_EQ(sim->Find("apps_list")->Get<engine::UIList>()->itemCount(), 3);
  engine::SceneObject* title = control->_mainView->FindChild("title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->activeInTree()) << "left visible";
  EXPECT_EQ(title->Get<engine::UIImage>()->item(), "title-tc");
  EXPECT_EQ(TextOf(ListItem(*sim, 0), "appTitle"), "更多好玩的游戏，敬请期待");
  const engine::Rect r = engine::UINode::Of(ListItem(*sim, 0))->ScreenRect();
  sim->TapScreen(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  sim->RunFor(0.3);
  EXPECT_TRUE(sim->openedUrls().empty());
  ASSERT_TRUE(sim->TapObject("btnClose"));
  ASSERT_TRUE(sim->RunUntil([&] { return engine::UIPackages::Find("AppsList") == nullptr; }, 1));
  sim->RunFor(1.5);
  EXPECT_EQ(sim->currentScene(), "Home");
}

}  // namespace
