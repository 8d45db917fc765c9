/*
 * Runs the more-apps screen in a simulated program against a local web server and checks what the
 * player sees and what the server was asked for. A test writes a descriptor into the served tree,
 * starts the scene, waits for the list, then compares titles, log lines, request counts and opened
 * addresses. The descriptor names a bundle, its CRC, its folder and its version, and so decides
 * between the shipped copy and a download. The game's settings are global state, so the loops over
 * cases reset them before each simulation and choose the language or channel after that. The last
 * test covers a simpler screen that runs without a server.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/dialogs.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/bundle/bundle_crc.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_node.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/apps_list_control.h"
#include "game/parents/apps_list_net_control.h"
#include "game/services/game_utility.h"
#include "tests/pages/pages_fixture.h"

namespace {

using parentstest::ParentsTest;
using parentstest::ServedTree;
using parentstest::Shipped;
using GV = game::GlobalVariable;
using GA = game::GlobalVariable_Android;

// Titles are compared as whole vectors, so the order counts as well. The newer bundle has one more
// entry and starts with it, which tells the two lists apart at once.
const std::vector<std::string> kShippedTitles = {"宝宝拼图", "小鱼数数", "颜色气球", "动物唱歌", "星星连线"};
const std::vector<std::string> kNewerTitles = {"形状宝盒", "星星连线", "宝宝拼图",
                                               "小鱼数数", "颜色气球", "动物唱歌"};

std::string Descriptor(const std::string& ab, const std::string& crc, const std::string& web,
                       const std::string& ver) {
  // The values are pasted in without escaping, and all of them as JSON strings, so a version can
  // be "four" as well as "4". Descriptor("appslist.4", "0", web, "4") gives {"A": {"ab":
  // "appslist.4", "crc": "0", "web": the value of web, "Ver": "4"}}.
  return R"({"A": {"ab": ")" + ab + R"(", "crc": ")" + crc + R"(", "web": ")" + web + R"(", "Ver": ")" + ver +
         R"("}})";
}

uint32_t CrcOf(const std::string& file) {
  // ReadFile gives an empty string for a missing file, so a wrong path shows up here as the CRC of
  // no bytes and not as an error.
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
    // The result is left unchecked on purpose: a run that builds no list uses up the time, and the
    // caller's own checks then report what is missing.
    sim.RunUntil([&] { return ListItem(sim, 0) != nullptr; }, 5);
    sim.Step(2);
  }
  // Requests for any more-apps bundle so far.
  size_t BundleRequests() const {
    // The log covers the whole test so far, so callers compare a count taken before with one taken
    // after. The dot in the search text keeps the descriptor's own requests out, since its file
    // name is HW_AppList3.json.
    const std::string log = tree.AccessLog();
    size_t n = 0;
    for (size_t at = log.find("GET /HW/AppsList/appslist."); at != std::string::npos;
         at = log.find("GET /HW/AppsList/appslist.", at + 1))
      ++n;
    return n;
  }
  // As a member of the fixture the tree belongs to one test, which is why a test can expect exact
  // request counts from its start.
  ServedTree tree;
};

// Which bundle a descriptor leads to, and what reaches the server for it.
TEST_F(AppsList, TheDescriptorDecidesBetweenTheShippedCopyAndADownload) {
  const std::string web = tree.AppsWeb();
  // The server needs its own copy of version 3, because one case below makes the game download a
  // bundle with the shipped name.
  tree.Copy(Shipped("appslist.3"), "HW/AppsList/appslist.3");
  const std::string crc4 = std::to_string(CrcOf(parentstest::BuiltTree() + "/HW/AppsList/appslist.4"));
  // The CRC of the shipped file itself is not the one the game knows its shipped copy by: with
  // 2196459367 the copy is loaded locally, while with this value the same name is fetched from the
  // server.
  const std::string crc3 = std::to_string(CrcOf(Shipped("appslist.3")));
  struct Case {
    const char* what;
    std::string descriptor;
    const char* fetched;  // bundle path asked of the server, or none
    // A negative value stands for a fetch that must leave nothing in the cache. 0 is a real
    // version: the case whose Ver is "four" expects its bundle stored under it. Cases that fetch
    // nothing don't use the field.
    int version;          // cache version of a download
    std::vector<std::string> titles;
    // Empty when the case makes no claim about the log.
    std::string log;
  } cases[] = {
      {"the shipped copy by name and CRC", Descriptor("appslist.3", "2196459367", web, "3"), nullptr, 0,
       kShippedTitles, "Load Local Data"},
      {"the shipped name with another CRC", Descriptor("appslist.3", crc3, web, "3"), "appslist.3", 3,
       kShippedTitles, "LoadUIPackage url: " + web + "appslist.3"},
      {"a newer bundle", Descriptor("appslist.4", crc4, web, "4"), "appslist.4", 4, kNewerTitles,
       "LoadUIPackage url: " + web + "appslist.4"},
      {"a version that is no number", Descriptor("appslist.4", crc4, web, "four"), "appslist.4", 0,
       kNewerTitles, ""},
      {"CRC 0: no check", Descriptor("appslist.4", "0", web, "4"), "appslist.4", 4, kNewerTitles, ""},
      {"a CRC that does not match", Descriptor("appslist.4", "12345", web, "4"), "appslist.4", -1,
       kShippedTitles, ""},
      {"a bundle that is not there", Descriptor("appslist.9", crc4, web, "9"), "appslist.9", -1,
       kShippedTitles, ""},
      {"a local address",
       Descriptor("appslist.3", "1", "file:///" + std::string(TS_TEST_ASSET_DIR) + "/streaming/", "3"),
       nullptr, -1, kShippedTitles, "only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::ResetGameState();
    // Set after the reset, so that the expected titles are the simplified ones whatever language
    // the reset leaves.
    GV::osLanguage = GV::OSLanguage::SimplifiedChinese;
    tree.Write("HW/AppsList/HW_AppList3.json", c.descriptor);
    // Several cases ask for the same file, appslist.4 for one, and the counts keep growing through
    // the loop. Only the difference over one case says whether it made its single request.
    const int before = c.fetched ? tree.Hits(std::string("/HW/AppsList/") + c.fetched) : 0;
    const size_t bundlesBefore = BundleRequests();
    auto sim = MakeSim(tree.Base());
    Open(*sim);
    EXPECT_EQ(ListTitles(*sim), c.titles);
    if (!c.log.empty()) {
      EXPECT_TRUE(sim->log().ContainsSubstring(c.log));
    }
    if (c.fetched) {
      // The cache knows a bundle by full address and version together, so the address is put
      // together the way the game does it: folder first, then bundle name.
      const std::string address = web + c.fetched;
      EXPECT_EQ(tree.Hits(std::string("/HW/AppsList/") + c.fetched), before + 1);
      if (c.version >= 0) {
        EXPECT_TRUE(engine::BundleCache::Get().IsCached(address, c.version));
      } else {
        EXPECT_FALSE(engine::BundleCache::Get().IsCached(address, 4)) << "a failed fetch leaves nothing";
      }
    } else {
      // Counts requests for any appslist bundle, so a fetch of some other version would be noticed
      // too.
      EXPECT_EQ(BundleRequests(), bundlesBefore) << "nothing downloaded";
    }
  }
}

// A second visit with the same descriptor takes the cached bundle: one small request, no download.
TEST_F(AppsList, AnUnchangedDescriptorCostsOneRequestOnTheNextVisit) {
  const std::string crc4 = std::to_string(CrcOf(parentstest::BuiltTree() + "/HW/AppsList/appslist.4"));
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.4", crc4, tree.AppsWeb(), "4"));
  // Made outside the loop, so the second simulation finds what the first one stored. A folder for
  // each visit would make the second visit download again.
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
    // The descriptor is asked for on both visits, so its count goes 1, 2, while the count of the
    // bundle stays at 1.
    EXPECT_EQ(tree.Hits("/HW/AppsList/HW_AppList3.json"), visit);
    EXPECT_EQ(tree.Hits("/HW/AppsList/appslist.4"), 1);
  }
}

// A port that takes connections and never answers: a request there hangs.
class SilentPort {
 public:
  SilentPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0 for the kernel to choose, and getsockname fills in the number it
    // chose.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Listening is enough to take connections: the kernel completes them into the backlog without
    // an accept. The client connects, sends its request and waits. A failure in any of the three
    // calls leaves port 0, which the test checks for.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      port_ = 0;
    else
      port_ = ntohs(a.sin_port);
  }
  // The socket stays open as long as the object lives. Once it is closed, connecting would be
  // refused at once, which is a different failure from a server that hangs.
  ~SilentPort() { close(fd_); }
  // Ends in a slash like the tree's own base address, so either one can be given to MakeSim.
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int port() const { return port_; }

 private:
  int fd_ = -1, port_ = 0;
};

// A bundle whose package has no list: it passes its CRC but cannot make the screen.
std::string PackageWithoutList() {
  // The main component is well formed but has no children, so there is nothing in it to hold the
  // entries.
  const std::string package =
      R"({"atlas": "appslist", "components": {"Main": {"width": 960, "height": 640, "children": []}}})";
  const std::string data = R"({"ShowAppIds": ["puzzle"], "Apps": {"puzzle": {"title-sc": "X"}}})";
  // Packed by the engine's own packer under the two entry names of this screen, with an app in the
  // data, so that the package and not the archive is what fails.
  auto packed = engine::BundlePacker::Pack({{"AppsList.uipkg.json", {package.begin(), package.end()}},
                                            {"AppsList_Data.json", {data.begin(), data.end()}}});
  return packed.ok() ? nettest::AsString(packed->bytes) : std::string();
}

// Whatever the server answers, the screen ends with a list or a message, and
// the close button or the back key leaves it.
TEST_F(AppsList, EveryFailureEndsInAListOrAMessageAndTheScreenCanBeLeft) {
  SilentPort silent;
  ASSERT_NE(silent.port(), 0);
  const std::string web = tree.AppsWeb();
  tree.Write("HW/AppsList/nolist.1", PackageWithoutList());
  struct Case {
    const char* what;
    // A text with a bar is short for a bundle name and its CRC and is made into a full descriptor
    // below. A text without one is served exactly as written.
    const char* descriptor;  // served at the descriptor's path; null: the path is missing (404)
    bool stall;              // the server never answers
    bool brokenShipped;      // the shipped copy cannot be read
    bool list;               // the shipped list shows (else the message)
    const char* log;
  } cases[] = {
      {"not JSON (a portal's page)", "<html><body>Sign in to the Wi-Fi</body></html>", false, false, true,
       "AppsList: the descriptor is not an object"},
      {"JSON but not an object", "[1, 2, 3]", false, false, true,
       "AppsList: the descriptor is not an object"},
      {"404", nullptr, false, false, true, "HTTP 404"},
      {"a stall past the bound", nullptr, true, false, true, "AppsList: no descriptor within 1 s"},
      {"a bundle with a CRC mismatch", "appslist.4|12345", false, false, true, ""},
      {"a refused package", "nolist.1|0", false, false, true, "not found in bundle"},
      {"a failed shipped copy", "appslist.3|2196459367", false, true, false,
       "AppsList: no list can be shown"},
      {"a failed download and a failed shipped copy", "appslist.9|1", false, true, false,
       "AppsList: no list can be shown"},
  };
  for (const Case& c : cases) {
    // Every case runs twice, once for each way out, so the eight cases make sixteen runs.
    for (const bool byBackKey : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (byBackKey ? ", back key" : ", close button"));
      game::ResetGameState();
      GV::osLanguage = GV::OSLanguage::SimplifiedChinese;
      if (c.descriptor) {
        const std::string d = c.descriptor;
        // For "appslist.4|12345" the bar is at 10, so the name is the first ten characters,
        // "appslist.4", and the CRC is what follows from 11, "12345". The version is 4 in all of
        // these.
        const size_t bar = d.find('|');
        tree.Write("HW/AppsList/HW_AppList3.json",
                   bar == std::string::npos ? d : Descriptor(d.substr(0, bar), d.substr(bar + 1), web, "4"));
      } else {
        // An earlier case may have left a descriptor in the tree, and the 404 needs it gone.
        // Removing a file that is not there is no error.
        std::filesystem::remove(std::filesystem::path(tree.Root()) / "HW/AppsList/HW_AppList3.json");
      }
      // The bound on the descriptor is cut to one second, so the stalled case gives up and falls
      // back to the shipped list well within the wait below.
      auto sim = MakeSim(c.stall ? silent.Base() : tree.Base(), {}, 960, 640,
                         {{"appsList.descriptorTimeoutSeconds", "1"}});
      ASSERT_TRUE(sim->Start("AppsList"));
      auto* control = engine::SceneObject::FindInScene<game::AppsList_Control>();
      ASSERT_NE(control, nullptr);
      // Changed between Start and the first step, so that the load that follows looks for a
      // shipped copy that does not exist.
      if (c.brokenShipped) control->localAB = "appslist.missing";
      sim->Step();
      // The way out is there from the first frame, before anything came.
      engine::SceneObject* leave = sim->Find("btnLeave");
      ASSERT_NE(leave, nullptr);
      EXPECT_TRUE(leave->activeInTree());
      // Either ending stops the wait. Which one it was is checked below, so the result is not used
      // here.
      sim->RunUntil(
          [&] {
            return ListItem(*sim, 0) != nullptr || sim->log().ContainsSubstring("no list can be shown");
          },
          c.stall ? 4 : 5);
      sim->Step(2);
      if (c.list) {
        EXPECT_EQ(ListTitles(*sim), kShippedTitles);
      } else {
        EXPECT_EQ(sim->Find("apps_list"), nullptr);
        engine::SceneObject* message = sim->Find("message");
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->activeInTree());
        // The text comes from the same lookup the game uses, so the check holds for the language
        // set above.
        EXPECT_EQ(TextOf(sim->Find("Frame"), "message"),
                  game::GameUtility::LocalizedString("AppsListUnavailable"));
      }
      // An empty text means the case has no log line to look for.
      if (*c.log) {
        EXPECT_TRUE(sim->log().ContainsSubstring(c.log));
      }
      const double tapped = sim->time();
      if (byBackKey) {
        sim->PressBack();
      } else {
        // The close button belongs to the built screen and may be missing or hidden after a
        // failure. The leave button, present since the first frame, is tapped then.
        engine::SceneObject* own = sim->Find("btnClose");
        ASSERT_TRUE(sim->TapObject(own && own->activeInTree() ? "btnClose" : "btnLeave"));
      }
      EXPECT_TRUE(sim->RunUntil([&] { return sim->currentScene() == "Home"; }, 1.0));
      // Measured from before the tap or key, so the time the press itself takes counts toward the
      // one second.
      EXPECT_LE(sim->time() - tapped, 1.0);
    }
  }
}

// Titles and descriptions in the current script: simplified only for SimplifiedChinese.
TEST_F(AppsList, EntriesShowTheTextsOfTheScript) {
  // Names the shipped copy with its known CRC, so the list comes from the program's own files and
  // no bundle is downloaded.
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.3", "2196459367", tree.AppsWeb(), "3"));
  // English stands for every script other than simplified: it expects the same traditional texts
  // as the second case.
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
    // The icon's name follows from the app's id: "puzzle" gives "icon_puzzle".
    EXPECT_EQ(icon->item(), "icon_puzzle");
    EXPECT_TRUE(icon->shown());
    EXPECT_EQ(sim->Find("title"), nullptr) << "the title loader is hidden";
  }
}

// A tap on an entry asks the grown-ups' question; only the right product opens
// the store page: AppGallery by its id on that channel, the market elsewhere.
TEST_F(AppsList, AnEntryOpensItsStorePageOnlyPastTheGate) {
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.3", "2196459367", tree.AppsWeb(), "3"));
  struct Case {
    GA::AppChannel channel;
    // The position in the list, counted from 0 in the order of the shipped titles.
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
    // Taken once while the entry is at rest. The press shrinks it for a moment, and the three taps
    // all aim at this same centre.
    const engine::Rect r = engine::UINode::Of(item)->ScreenRect();
    // Two steps after the tap the entry is caught smaller than its normal size. After another 0.3
    // it must be back, and by then the question is waiting.
    auto tapItem = [&] {
      sim->TapScreen(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
      sim->Step(2);
      EXPECT_LT(item->transform().localScale().x, 1.0f) << "pressed";
      sim->RunFor(0.3);
      EXPECT_NEAR(item->transform().localScale().x, 1.0f, 1e-3);
    };
    // A wrong answer, then the back key: nothing opens.
    tapItem();
    ASSERT_EQ(engine::Dialogs::PendingCount(), 1);
    // Read while the question is open, because the right product depends on what was asked.
    const std::string right = GateAnswer();
    ASSERT_FALSE(right.empty());
    // The answer must be wrong whatever was asked: it is "100", unless that happens to be the
    // right product, and then it is "200".
    ASSERT_TRUE(
        sim->AnswerNextDialog(game::GameUtility::LocalizedString("Submit"), right == "100" ? "200" : "100"));
    tapItem();
    // An empty button name stands for the back key.
    ASSERT_TRUE(sim->AnswerNextDialog(""));
    sim->Step(2);
    EXPECT_TRUE(sim->openedUrls().empty());
    EXPECT_EQ(sim->currentScene(), "AppsList") << "the back key closed the question, not the screen";
    // The right product opens the address.
    tapItem();
    // The product is worked out again, since this tap opened a new question and the earlier value
    // belonged to the first one.
    ASSERT_TRUE(sim->AnswerNextDialog(game::GameUtility::LocalizedString("Submit"), GateAnswer()));
    sim->Step(2);
    // Exactly one address in total also shows that the two refused attempts left nothing behind to
    // be opened later.
    ASSERT_EQ(sim->openedUrls().size(), 1u);
    EXPECT_EQ(sim->openedUrls().back(), c.url);
  }
}

// The grown-ups' question comes in the writing the settings chose.
TEST_F(AppsList, TheQuestionFollowsTheChosenScript) {
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.3", "2196459367", tree.AppsWeb(), "3"));
  struct Case {
    GV::OSLanguage script;
    const char* ask;
    const char* submit;
  } cases[] = {{GV::OSLanguage::SimplifiedChinese, "请爸爸妈妈回答", "确定"},
               {GV::OSLanguage::TraditionalChinese, "請爸爸媽媽回答", "確定"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ask);
    game::ResetGameState();
    GV::osLanguage = c.script;
    auto sim = MakeSim(tree.Base());
    Open(*sim);
    const engine::Rect r = engine::UINode::Of(ListItem(*sim, 0))->ScreenRect();
    sim->TapScreen(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    sim->RunFor(0.4);
    ASSERT_EQ(engine::Dialogs::PendingCount(), 1);
    // The pending count is checked first, so there is a message here to look into.
    EXPECT_NE(engine::DialogOverlay::Get().topMessage()->find(c.ask), std::string::npos);
    // The dialog is answered by the text on its button, so a button in the wrong script makes this
    // fail.
    ASSERT_TRUE(sim->AnswerNextDialog(c.submit, GateAnswer())) << "the button reads " << c.submit;
    sim->Step(2);
    EXPECT_EQ(sim->openedUrls().size(), 1u);
  }
}

TEST_F(AppsList, TheListScreenshot) {
  tree.Write("HW/AppsList/HW_AppList3.json", Descriptor("appslist.3", "2196459367", tree.AppsWeb(), "3"));
  GV::osLanguage = GV::OSLanguage::SimplifiedChinese;
  auto sim = MakeSim(tree.Base(), {}, 1280, 800);
  Open(*sim);
  // What is checked is that the picture can be made and saved; its contents are left for a person
  // to look at.
  EXPECT_TRUE(sim->Screenshot(Artifact("apps-list.png")).ok());
}

// The simpler screen: the shipped "appslist.1", ids of the built-in resource, entries as the template has
// them.
TEST_F(AppsList, TheSimplerScreenShowsTheShippedListAsItIs) {
  // No server address is given: this screen has to manage with what the program ships.
  auto sim = MakeSim("");
  ASSERT_TRUE(sim->Start("Home"));
  sim->Step();
  // After the home screen, whose configuration picks simplified writing on this channel.
  GV::osLanguage = GV::OSLanguage::TraditionalChinese;
  // The control is put into the running home scene by hand, not by loading a scene of its own. Its
  // configuration name is set before the simulation goes on.
  engine::SceneObject* o = engine::SceneObject::Create("NetControl");
  auto* control = o->Add<game::AppsList_NetControl>();
  control->configDataName = "AppsListConfig";
  ASSERT_TRUE(sim->RunUntil([&] { return ListItem(*sim, 0) != nullptr; }, 5));
  EXPECT_EQ(control->appIds, (std::vector<std::string>{"puzzle", "fish", "balloon"}));
  EXPECT_EQ(sim->Find("apps_list")->Get<engine::UIList>()->itemCount(), 3);
  engine::SceneObject* title = control->_mainView->FindChild("title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->activeInTree()) << "left visible";
  // Follows the traditional writing chosen above, after the home screen had its say.
  EXPECT_EQ(title->Get<engine::UIImage>()->item(), "title-tc");
  // This is the template's own text: unlike the other screen, this one does not fill in the titles
  // of the apps, though it has their ids.
  EXPECT_EQ(TextOf(ListItem(*sim, 0), "appTitle"), "更多好玩的游戏，敬请期待");
  const engine::Rect r = engine::UINode::Of(ListItem(*sim, 0))->ScreenRect();
  sim->TapScreen(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  sim->RunFor(0.3);
  // A tap on an entry leads nowhere here, whatever the first screen does with one.
  EXPECT_TRUE(sim->openedUrls().empty());
  ASSERT_TRUE(sim->TapObject("btnClose"));
  // Closing is seen by the package going away, because the scene does not change. The further wait
  // gives a late scene change time to show itself.
  ASSERT_TRUE(sim->RunUntil([&] { return engine::UIPackages::Find("AppsList") == nullptr; }, 1));
  sim->RunFor(1.5);
  EXPECT_EQ(sim->currentScene(), "Home");
}

}  // namespace
