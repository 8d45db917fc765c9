/*
 * Drives the policy, contact, report and update screens with taps in a simulation, and reads the
 * outcome from the scene, the log, the opened addresses, the clipboard and written files. Loops
 * that build a simulation per case reset the game's globals first, then set those the scene reads
 * before Start. The policy tests choose what the page meets through the server address: a
 * ServedTree, a FaultServer or a closed port. The splitting of long paths is tested directly,
 * without a simulation.
 */
#include <png.h>

#include <fstream>
#include <sstream>

#include "engine/audio/sound_log.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/box_collider.h"
#include "engine/input/tap_item.h"
#include "engine/os/platform.h"
#include "engine/os/system_fonts.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/web_view.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/parents/a_privacy_btn_click.h"
#include "game/parents/private_page_control.h"
#include "game/parents/report_info_control.h"
#include "game/services/game_utility.h"
#include "tests/net/fault_server.h"
#include "tests/pages/pages_fixture.h"

namespace {

using parentstest::ParentsTest;
using parentstest::ServedTree;
using GA = game::GlobalVariable_Android;

class Pages : public ParentsTest {
 protected:
  // Null while the scene has no "page" object or that object has no web view, so waiting loops
  // test it before asking whether it is visible.
  static engine::WebView* Page(engine::Simulation& sim) {
    engine::SceneObject* p = sim.Find("page");
    return p ? p->Get<engine::WebView>() : nullptr;
  }
  // A button of the parents' area, standing on the home screen: a real tap calls `method`.
  static void PlaceParentsButton(const std::string& method) {
    engine::SceneObject* b = engine::SceneObject::Create("ParentsButton");
    b->transform().SetPosition({0, -4, -1});
    b->Add<game::A_PrivacyBtnClick>();
    b->Add<engine::BoxCollider>()->size = {1, 1, 0};
    auto* tap = b->Add<engine::TapItem>();
    // The tap is sent to the button itself, where A_PrivacyBtnClick sits, and names the method to
    // call there. The collider gives the tap an area to hit.
    tap->target = engine::Ref<engine::SceneObject>(b);
    tap->onDown = "";
    tap->onClick = method;
  }
  // Returns void because the ASSERT macros leave the function without a value. The long wait
  // covers the splash, which stands between consent and home.
  void AgreeAndGoHome(engine::Simulation& sim) {
    ASSERT_TRUE(sim.Start("PrivateTip"));
    sim.Step();
    ASSERT_TRUE(sim.TapObject("btnYes"));
    ASSERT_TRUE(Arrived(sim, "Home", 15));
  }
};

// After consent the parents' area's buttons open the pages, and a policy page closes back home.
TEST_F(Pages, TheParentsButtonsOpenTheirPagesAndAPolicyPageClosesHome) {
  ServedTree tree;
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  ASSERT_TRUE(tree.Ok());
  struct Case {
    const char* method;
    const char* scene;
    // Null for the contact and report screens, whose case ends once the scene has arrived.
    const char* page;  // for the policy pages
  } cases[] = {{"PrivacyBtn_Click", "PrivatePage", "fd_policy1_android_hw.html"},
               {"PrivacyKidsBtn_Click", "PrivatePage", "children_fd_policy1_android_hw.html"},
               {"ContactUsBtn_Click", "Feedback", nullptr},
               {"ReportInfoBtn_Click", "ReportInfo", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The game's globals outlive a simulation, so without this a case would start with the consent
    // and return page of the one before.
    game::ResetGameState();
    auto sim = MakeSim(tree.Base());
    AgreeAndGoHome(*sim);
    PlaceParentsButton(c.method);
    sim->Step();
    ASSERT_TRUE(sim->TapObject("ParentsButton"));
    ASSERT_TRUE(Arrived(*sim, c.scene));
    if (!c.page) continue;
    // A direct load: no fade transition was made for it.
    ASSERT_TRUE(sim->RunUntil([&] { return Page(*sim) && Page(*sim)->visible(); }, 5));
    EXPECT_EQ(Page(*sim)->address(), tree.Base() + "policy/" + c.page);
    ASSERT_TRUE(sim->TapObject("btnClose"));
    ASSERT_TRUE(Arrived(*sim, "Home"));
  }
}

// The page stays hidden through the wait and the loading, whatever ends the loading.
TEST_F(Pages, ThePageShowsOnlyAfterTheWaitAndTheEndOfLoading) {
  ServedTree tree;
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  ASSERT_TRUE(tree.Ok());
  struct Case {
    const char* what;
    bool serverUp;
    const char* policyDir;
    // The status the log gives for the first load, not the one the page ends with: after a 404, or
    // 0 when no server answered, the built-in copy is shown and the page itself reports 200.
    int status;
  } cases[] = {{"served", true, "policy/", 200},
               {"missing page", true, "nowhere/", 404},
               {"server down", false, "policy/", 0}};
  // Whatever the site answered, a page is shown: the served one, or the built-in copy.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::ResetGameState();
    // The scene is started directly, with no button to record where it was opened from, and its
    // close button needs that to lead home.
    GA::viewPolicyFromPage = GA::ViewPolicyFromPage::Home;
    auto sim = MakeSim(c.serverUp ? tree.Base() : "");
    // Replaces the address MakeSim gave, so it has to stand between MakeSim and Start. The
    // "nowhere/" folder makes a running server answer 404.
    if (c.serverUp) engine::Settings::Get().Set("server.policy", tree.Base() + c.policyDir);
    const size_t mark = sim->log().Mark();
    ASSERT_TRUE(sim->Start("PrivatePage"));
    const double start = sim->time();
    // Simulated times of the first sighting; -1 means not seen yet.
    double shownAt = -1, loadedAt = -1, waitOverAt = -1;
    // One frame at a time: step, read the new log lines, then look at the page. A line and a page
    // that appear in the same frame thus get the same time, which is what allows the exact
    // comparison of shownAt and loadedAt below. The frame limit ends the loop if the page stays
    // hidden.
    for (int frame = 0; frame < 600 && shownAt < 0; ++frame) {
      sim->Step();
      for (const auto& line : sim->log().Since(mark)) {
        if (waitOverAt < 0 && line.text == "PrivatePage_Control: wait over") waitOverAt = sim->time();
        if (loadedAt < 0 && line.text.rfind("Page finished loading: ", 0) == 0) loadedAt = sim->time();
      }
      engine::WebView* v = Page(*sim);
      if (v && v->visible()) {
        shownAt = sim->time();
        EXPECT_GE(loadedAt, 0) << "shown before its loading ended";
      }
    }
    ASSERT_GE(shownAt, 0);
    // The wait is at least a tenth of a second; the tiny allowance is for rounding in the summed
    // frame times.
    EXPECT_GE(waitOverAt - start, 0.1 - 1e-6);
    EXPECT_EQ(shownAt, loadedAt) << "shown at once when the loading ends";
    EXPECT_EQ(Page(*sim)->status(), 200);
    EXPECT_TRUE(sim->log().Contains("Page finished loading: " + game::PrivatePage_Control::PolicyAddress() +
                                    ", Status Code: " + std::to_string(c.status)));
    if (c.status == 200) {
      EXPECT_TRUE(sim->Screenshot(Artifact("policy-page.png")).ok());
    }
    ASSERT_TRUE(sim->TapObject("btnClose"));
    ASSERT_TRUE(Arrived(*sim, "Home"));
  }
}

// Offline or with the site failing, a policy link shows the copy built into the
// app (its text is on the page); online the served page wins. The loading line
// shows from the first frame until the page is there.
TEST_F(Pages, PoliciesReadOfflineFromTheBuiltInCopyAndOnlineFromTheSite) {
  ServedTree tree;
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  ASSERT_TRUE(tree.Ok());
  // Answers both policy pages with status 500 and a readable body, so the test can tell that the
  // error's own text is not put in front of the reader.
  nettest::FaultServer failing;
  for (const char* page : {"fd_policy1_android_hw.html", "children_fd_policy1_android_hw.html"})
    failing.Add(std::string("/policy/") + page,
                {nettest::FaultServer::Mode::Reply, 500, "<h1>Internal error</h1>", ""});
  // The served copy differs from the built-in one by a line of its own.
  tree.Write("policy/fd_policy1_android_hw.html", "<html><body><p>Served user agreement</p></body></html>");
  struct Case {
    const char* what;
    std::string base;  // "" : nothing listens
    GA::PolicyType policy;
    // Text found in one source alone tells the served page from the built-in copy. The two
    // children's cases look for the same sentence in simplified and in traditional characters, so
    // the built-in page must hold both.
    const char* line;  // found in the page's text
  } cases[] = {
      {"offline, user agreement", "", GA::PolicyType::User, "用户协议"},
      {"offline, children's policy", "", GA::PolicyType::Children, "我们不收集孩子的任何个人信息"},
      {"server error 500", failing.Url("/"), GA::PolicyType::Children, "我們不收集孩子的任何個人資料"},
      {"online", tree.Base(), GA::PolicyType::User, "Served user agreement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::ResetGameState();
    GA::viewPolicyFromPage = GA::ViewPolicyFromPage::FisrtStart;
    GA::policyType = c.policy;
    auto sim = MakeSim(c.base);
    ASSERT_TRUE(sim->Start("PrivatePage"));
    // A single step, so that the loading line is checked on the first frame, before the page can
    // have replaced it.
    sim->Step();
    engine::SceneObject* loading = sim->Find("loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->activeInTree()) << "the loading line from the first frame";
    EXPECT_EQ(TextOf(loading->parent(), "loading"), game::GameUtility::LocalizedString("PageLoading"));
    ASSERT_TRUE(sim->RunUntil([&] { return Page(*sim) && Page(*sim)->visible(); }, 5));
    EXPECT_FALSE(loading->activeInTree());
    EXPECT_EQ(Page(*sim)->status(), 200);
    const std::string text = Page(*sim)->pageText();
    EXPECT_NE(text.find(c.line), std::string::npos) << text.substr(0, 300);
    EXPECT_EQ(text.find("Internal error"), std::string::npos);
    // Offline the address must be the built-in one too, which shows that the text did not come
    // from an earlier download.
    if (c.base.empty()) {
      EXPECT_EQ(Page(*sim)->address(), game::PrivatePage_Control::BuiltInAddress());
    }
  }
}

// Without a web view the control logs why and shows nothing; closing still works.
TEST_F(Pages, AControlWithoutAWebViewLogsAndStillCloses) {
  auto sim = MakeSim("");
  ASSERT_TRUE(sim->Start("PrivateTip"));
  sim->Step();
  // Put on a bare object in the consent scene, so the control runs with its web view unset.
  auto* lonely = engine::SceneObject::Create("Lonely")->Add<game::PrivatePage_Control>();
  // Longer than the tenth of a second the page waits, so the missing "wait over" line means that
  // the wait did not run, not that it was still running.
  sim->RunFor(0.3);
  EXPECT_TRUE(sim->log().ContainsSubstring("_webView is not assigned"));
  EXPECT_FALSE(sim->log().ContainsSubstring("PrivatePage_Control: wait over"));
  // CloseWin goes back to the page recorded here; set by hand, as no button opened this control.
  GA::viewPolicyFromPage = GA::ViewPolicyFromPage::Home;
  lonely->CloseWin();
  ASSERT_TRUE(Arrived(*sim, "Home"));
}

// Two simulations check the two buttons, and a third checks the mail button, whose address is
// recorded by the simulation.
TEST_F(Pages, BothWaysOutOfTheContactPageLeadHome) {
  for (const char* button : {"btnHome", "btnParents"}) {
    SCOPED_TRACE(button);
    game::ResetGameState();
    game::GlobalVariable::osLanguage = game::GlobalVariable::OSLanguage::SimplifiedChinese;
    auto sim = MakeSim("");
    // Set after MakeSim and before Start, so that the scene finds it when it fills in its text.
    engine::Settings::Get().Set("feedback.contactAddress", "help@example.org");
    ASSERT_TRUE(sim->Start("Feedback"));
    sim->RunFor(0.2);
    EXPECT_EQ(TextOf(sim->Find("address")->parent(), "address"), "help@example.org");
    ASSERT_TRUE(sim->TapObject(button));
    ASSERT_TRUE(Arrived(*sim, "Home"));
  }
  auto sim = MakeSim("");
  engine::Settings::Get().Set("feedback.contactAddress", "help@example.org");
  ASSERT_TRUE(sim->Start("Feedback"));
  sim->RunFor(0.2);
  ASSERT_TRUE(sim->TapObject("btnMail"));
  sim->RunFor(0.3);
  ASSERT_FALSE(sim->openedUrls().empty());
  EXPECT_EQ(sim->openedUrls().back(), "mailto:help@example.org");
}

// The report holds the version, the platform, the screen and the newest 200 log lines.
TEST_F(Pages, TheReportIsWrittenIntoTheDataFolderAndSaysWhere) {
  // A data folder deep enough that its path cannot stand on one line of the card.
  nettest::TempDir base;
  const std::string deep =
      base.Path() + "/data-folder-of-a-phone-with-a-long-name/com.example.kids.twinspot/files";
  std::filesystem::create_directories(deep);
  auto sim = MakeSim("", deep, 1024, 768);
  for (int i = 0; i < 300; ++i) engine::Log::Info("report line " + std::to_string(i));
  ASSERT_TRUE(sim->Start("ReportInfo"));
  sim->RunFor(0.2);
  const std::string path = sim->dataDir() + "/" + game::ReportInfo_Control::kFileName;
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  EXPECT_EQ(text.rfind(std::string("twinspot ") + TS_VERSION + "\n", 0), 0u);
  EXPECT_NE(text.find("platform: Linux desktop\n"), std::string::npos);
  EXPECT_NE(text.find("screen: 1024 x 768\n"), std::string::npos);
  EXPECT_EQ(text.find("report line 99\n"), std::string::npos) << "older than the newest 200";
  const size_t logStart = text.find("last log lines:\n");
  ASSERT_NE(logStart, std::string::npos);
  size_t lines = 0;
  // The heading with its newline is 16 characters long, so counting starts at the first log line.
  // One is added per line until the position reaches the end of the text, which relies on the
  // report ending with a newline.
  for (size_t at = logStart + 16; at < text.size(); at = text.find('\n', at) + 1) ++lines;
  EXPECT_EQ(lines, game::ReportInfo_Control::kLogLines);
  // The path wraps inside the card: whole, in lines that fit.
  const std::string shown = TextOf(sim->Find("path")->parent(), "path");
  std::string joined;
  // Splits the shown text at "<br>", four characters long. Without a further break `br` becomes
  // the text's size, and the next position lies past the end and stops the loop. Joining the
  // pieces must give the path back, so wrapping may neither drop nor add a character.
  for (size_t at = 0; at <= shown.size();) {
    size_t br = shown.find("<br>", at);
    if (br == std::string::npos) br = shown.size();
    const std::string line = shown.substr(at, br - at);
    EXPECT_LE(line.size(), game::ReportInfo_Control::kPathLineChars) << line;
    joined += line;
    at = br + 4;
  }
  EXPECT_EQ(joined, path);
  EXPECT_NE(shown.find("<br>"), std::string::npos);
  EXPECT_TRUE(sim->Screenshot(Artifact("report-info.png")).ok());
  // The copy button puts the report's text on the clipboard and says so.
  engine::SceneObject* card = sim->Find("path")->parent();
  engine::SceneObject* copied = card->FindChild("copied");
  ASSERT_NE(copied, nullptr);
  // Checked before the tap, so that finding it active afterwards is the button's doing.
  EXPECT_FALSE(copied->activeInTree());
  ASSERT_TRUE(sim->TapObject("btnCopy"));
  sim->RunFor(0.3);
  EXPECT_EQ(engine::Platform::ClipboardText(), text);
  EXPECT_TRUE(copied->activeInTree());
  EXPECT_EQ(TextOf(card, "copied"), game::GameUtility::LocalizedString("ReportCopied"));
  ASSERT_TRUE(sim->TapObject("btnHome"));
  ASSERT_TRUE(Arrived(*sim, "Home"));
}

// Dark pixels of a screenshot: the writing on a light page.
size_t InkOf(const std::string& png) {
  // libpng's simplified reader needs the version set before the file is opened. The format is
  // chosen between opening and reading, and PNG_IMAGE_SIZE depends on it, so the buffer can be
  // sized only after that. Gray gives one byte per pixel, and a row stride of 0 means rows without
  // padding, which makes y * width + x the right index.
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  // An unreadable picture counts as no ink, so a failed reading of the first screenshot cannot
  // pass the comparison.
  if (!png_image_begin_read_from_file(&img, png.c_str())) return 0;
  img.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return 0;
  // Counts pixels darker than the middle of the gray range, leaving out the top fifth: in a
  // picture 640 high, counting starts at row 128.
  size_t ink = 0;
  // Below the close button's bar: the page alone.
  for (size_t y = img.height / 5; y < img.height; ++y)
    for (size_t x = 0; x < img.width; ++x) ink += px[y * img.width + x] < 128;
  return ink;
}

// A served page may hold characters the game's own font lacks; they are drawn
// from the system's CJK font, not left blank.
TEST_F(Pages, ACharacterOutsideTheSubsetIsDrawnFromTheSystemFont) {
  ServedTree tree;
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  ASSERT_TRUE(tree.Ok());
  // Without a system font that has the character there is nothing to draw it from, so the test
  // cannot say anything and is skipped.
  if (engine::SystemFonts::FileFor(U'\u9F8D').empty()) GTEST_SKIP() << "no system font has U+9F8D";
  // The second text uses a private-use character, which serves as the measure of what a missing
  // glyph draws. The order matters: ink[0] is the system font's drawing and ink[1] the missing
  // one.
  struct Case {
    const char* what;
    const char* text;
  } cases[] = {{"outside the subset", "\u9F8D\u9F8D\u9F8D"}, {"in no font at all", "\uE000\uE000\uE000"}};
  std::vector<size_t> ink;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::ResetGameState();
    GA::policyType = GA::PolicyType::User;
    tree.Write("policy/fd_policy1_android_hw.html",
               std::string("<html><body><p style=\"font-size:72px\">") + c.text + "</p></body></html>");
    auto sim = MakeSim(tree.Base());
    ASSERT_TRUE(sim->Start("PrivatePage"));
    ASSERT_TRUE(sim->RunUntil([&] { return Page(*sim) && Page(*sim)->visible(); }, 5));
    sim->Step(2);
    // `ink` is still empty in the first case, which picks the name "page-font-system.png"; the
    // second gets "page-font-none.png".
    const std::string shot = Artifact(std::string("page-font-") + (ink.empty() ? "system" : "none") + ".png");
    ASSERT_TRUE(sim->Screenshot(shot).ok());
    ink.push_back(InkOf(shot));
  }
  // The doubling allows for marks drawn in place of a missing glyph, and the 500 keeps a margin
  // when nothing at all is drawn there. If the missing glyphs gave 300 dark pixels, the real ones
  // would need more than 1,100.
  EXPECT_GT(ink[0], 2 * ink[1] + 500) << "drawn " << ink[0] << " dark pixels, a missing glyph " << ink[1];
}

// With width 12, "/data/user/0/org.x/files/r.txt" breaks after "/data/user/" (11), the last slash
// that fits, then after "0/org.x/" (8), and "files/r.txt" (11) fits whole. A name longer than the
// width is cut: at width 8 "averyveryverylongname" gives "averyver" and "yverylon", and its rest
// shares a line with "/x".
TEST(ReportPathLines, BreakAfterAFolderAndCutOnlyANameTooLong) {
  struct Case {
    std::string path;
    // Counted in bytes, but a character is not split: at width 7 two Chinese characters of three
    // bytes each fit, and the third goes to the next line.
    size_t width;
    // An empty path still gives one line, an empty one.
    std::vector<std::string> lines;
  } cases[] = {{"/a/b", 10, {"/a/b"}},
               {"/data/user/0/org.x/files/r.txt", 12, {"/data/user/", "0/org.x/", "files/r.txt"}},
               {"/averyveryverylongname/x", 8, {"/", "averyver", "yverylon", "gname/x"}},
               {"/文件夹/报告", 7, {"/", "文件", "夹/", "报告"}},
               {"", 10, {""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(game::ReportInfo_Control::PathLines(c.path, c.width), c.lines);
  }
}

TEST_F(Pages, TheUpdateNoticeSpeaksOffersTheMarketAndGoesOn) {
  auto sim = MakeSim("");
  ASSERT_TRUE(sim->Start("UpdateTip"));
  sim->RunFor(0.2);
  EXPECT_EQ(sim->AudibleSounds().front(), "Sounds/NeedToHelp");
  ASSERT_TRUE(sim->TapObject("btnUpdate"));
  sim->RunFor(0.3);
  // The tap itself sets the flag, before the grown-ups' question has been answered.
  EXPECT_TRUE(GA::skipUpdateVersion);
  EXPECT_TRUE(sim->openedUrls().empty()) << "the grown-ups' question comes first";
  // GateAnswer reads the open question before AnswerNextDialog closes it, since arguments are
  // worked out before the call.
  ASSERT_TRUE(sim->AnswerNextDialog(game::GameUtility::LocalizedString("Submit"), GateAnswer()));
  sim->Step(2);
  ASSERT_FALSE(sim->openedUrls().empty());
  EXPECT_EQ(sim->openedUrls().back(), "market://details?id=org.twinspot.twinspot");
  EXPECT_EQ(sim->currentScene(), "UpdateTip");
  // Put back by hand, so that the last check shows the close button setting the flag too and not
  // the earlier tap.
  GA::skipUpdateVersion = false;
  ASSERT_TRUE(sim->TapObject("btnClose"));
  ASSERT_TRUE(Arrived(*sim, "Home"));
  EXPECT_TRUE(GA::skipUpdateVersion);
}

}  // namespace
