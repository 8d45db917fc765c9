/*
 * Checks the web view against a local server process, a refused connection and built-in pages.
 * SetUp puts a long policy page and its picture in a folder under the test's assets and serves it.
 * A load is followed by stepping frames until the loaded handler reports an address and a status,
 * where 0 means that no page was obtained. Tapped links are read back from the platform's list of
 * opened addresses. Tests that need the served page are skipped without nginx.
 */
#include "engine/ui/web_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/os/platform.h"
#include "engine/ui/ui_node.h"
#include "tests/server/serve_process.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::WebView;

// A policy page about two screens long, in both scripts, with a picture and links.
std::string PolicyPage() {
  std::string p =
      "<html><head><title>隐私政策</title></head><body><h1>隐私政策 / 隱私政策</h1>"
      "<p><img src=\"pic.png\" width=\"32\" height=\"32\"> 我们重视孩子的隐私。我們重視孩子的隱私。</p><ul>";
  // Sixty items make the page much taller than the 560 high view, so there is something to scroll.
  for (int i = 0; i < 60; ++i)
    p += "<li>第" + std::to_string(i + 1) + "条：本游戏不收集个人资料。本遊戲不收集個人資料。</li>";
  // One link is absolute and the other relative, to test both ways of finding the address.
  p += "</ul><p>更多内容请看 <a href=\"https://example.org/more\">网站</a>。</p>"
       "<p><a href=\"/policy2.html\">下一页</a></p></body></html>";
  return p;
}

class WebViewTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    content_ = testing_dir("content");
    rendertest::WriteFile(content_ + "/policy.html", PolicyPage());
    std::filesystem::copy_file(assets_.Path("atlases/test.png"), content_ + "/pic.png");
    server_ = std::make_unique<servetest::Server>(std::string(TS_SOURCE_DIR) + "/scripts/serve", content_,
                                                  testing_dir("prefix"));
    // The platform keeps this list, not the fixture, so what an earlier test opened has to be
    // cleared.
    engine::Platform::ClearURLLog();
  }
  void TearDown() override {
    // The server stops before the base class tears down the fixture whose folders it serves from.
    server_.reset();
    UiTest::TearDown();
  }
  std::string testing_dir(const std::string& tag) { return assets_.Path("web-" + tag); }

  struct Ended {
    std::string address;
    // Not reported yet. Zero cannot stand for this, because a failed load reports 0.
    int status = -1;
  };
  // Loads into a full-screen view and runs until the end of loading is reported.
  WebView* Load(const std::string& address, Ended& ended) {
    WebView* v = WebView::Create({40, 40, 880, 560});
    // The handler keeps a reference to the caller's ended, which has to live as long as the view
    // can still report.
    v->AddLoadedHandler([&ended](const std::string& a, int s) { ended = {a, s}; });
    v->LoadURL(address);
    EXPECT_TRUE(sim_->RunUntil([&] { return ended.status >= 0; }, 10));
    sim_->Step();
    return v;
  }

  std::string content_;
  std::unique_ptr<servetest::Server> server_;
};

TEST_F(WebViewTest, APageLoadsShowsWhenDoneAndOpensATappedLinkInTheBrowser) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "no nginx";
  ASSERT_TRUE(server_->Ok());
  const std::string address = server_->Base() + "policy.html";
  // Load() is not used here: it returns after the loading has ended, too late to see that the view
  // is still hidden before.
  WebView* v = WebView::Create({40, 40, 880, 560});
  Ended ended;
  v->AddLoadedHandler([&](const std::string& a, int s) { ended = {a, s}; });
  v->LoadURL(address);
  EXPECT_FALSE(v->visible());
  ASSERT_TRUE(sim_->RunUntil([&] { return ended.status >= 0; }, 10));
  EXPECT_EQ(ended.address, address);
  EXPECT_EQ(ended.status, 200);
  EXPECT_TRUE(v->visible());
  EXPECT_EQ(v->pageTitle(), "隐私政策");
  // The picture comes through the same client.
  ASSERT_TRUE(sim_->RunUntil([&] { return server_->Hits("/pic.png") > 0; }, 5));
  sim_->Step(3);
  EXPECT_GT(v->pageHeight(), 1000);
  EXPECT_TRUE(sim_->Screenshot(Artifact("web_page.png")).ok());

  // The wheel scrolls it, through the same path a script's scroll takes.
  ASSERT_TRUE(sim_->Scroll("WebView", 100));
  EXPECT_NEAR(v->scrollPosition(), 100, 0.5f);
  // A hidden view's links cannot be tapped by their text. It is shown again before the drags,
  // which need it.
  v->SetVisible(false);
  EXPECT_FALSE(sim_->TapLink("网站"));
  v->SetVisible(true);
  // Drag the page up to its end, then tap the link to the other site.
  for (int k = 0; k < 4; ++k) {
    sim_->Press(480, 550);
    // Ten moves of 45 take the pointer from 550 to 100, the point of the release. One drag covers
    // 450 pixels and four at most 1800, and the position is expected to stop at maxScroll().
    for (int i = 1; i <= 10; ++i) {
      engine::Input::QueueMove(480, 550 - 45.0f * i);
      sim_->Step();
    }
    sim_->Release(480, 100);
  }
  EXPECT_NEAR(v->scrollPosition(), v->maxScroll(), 1);
  EXPECT_TRUE(sim_->Screenshot(Artifact("web_page_scrolled.png")).ok());
  // The boxes are fetched after the scrolling, since they are used as screen positions for the
  // tap. A link may have several; the middle of the first is tapped.
  std::vector<engine::Rect> boxes;
  for (const auto& l : v->Links()) {
    if (l.text == "网站") boxes = l.boxes;
  }
  ASSERT_FALSE(boxes.empty());
  EXPECT_TRUE(engine::Platform::OpenedURLs().empty());
  sim_->TapScreen(boxes[0].x + boxes[0].width / 2, boxes[0].y + boxes[0].height / 2);
  sim_->Step(2);
  EXPECT_EQ(engine::Platform::OpenedURLs(), std::vector<std::string>{"https://example.org/more"});
  // A relative link resolves against the page's own address.
  for (const auto& l : v->Links())
    if (l.text == "下一页") boxes = l.boxes;
  sim_->TapScreen(boxes[0].x + 4, boxes[0].y + boxes[0].height / 2);
  sim_->Step(2);
  // Asserted first, because the next line reads the second entry.
  ASSERT_EQ(engine::Platform::OpenedURLs().size(), 2u);
  // "/policy2.html" takes its host and port from the page that holds it, so the result is the
  // server's base followed by "policy2.html".
  EXPECT_EQ(engine::Platform::OpenedURLs()[1], server_->Base() + "policy2.html");
}

TEST_F(WebViewTest, AMissingPageReportsItsStatusAndShows) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "no nginx";
  ASSERT_TRUE(server_->Ok());
  Ended ended;
  WebView* v = Load(server_->Base() + "nothing-here.html", ended);
  // An HTTP error is still an answer: the view is shown and loadStatus() stays ok, unlike the
  // refused connection in the next test.
  EXPECT_EQ(ended.status, 404);
  EXPECT_TRUE(v->visible());
  EXPECT_TRUE(v->loadStatus().ok());
}

TEST_F(WebViewTest, ARefusedConnectionReportsZeroAndShowsTheErrorPage) {
  // Nothing has to answer at this address, so the test runs without nginx too.
  const std::string address = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/policy.html";
  Ended ended;
  WebView* v = Load(address, ended);
  EXPECT_EQ(ended.address, address);
  EXPECT_EQ(ended.status, 0);
  EXPECT_TRUE(v->visible());
  EXPECT_FALSE(v->loadStatus().ok());
  EXPECT_EQ(v->pageTitle(), "Error");
  EXPECT_TRUE(sim_->Screenshot(Artifact("web_error.png")).ok());
}

TEST_F(WebViewTest, AddressesOtherThanWebOnesAndMissingBuiltInPagesEndAtZero) {
  // A file address, a missing page and a path that climbs out with ".." all have to report 0. Left
  // unreported, the status would stay at -1 and the wait in Load() would fail.
  for (const std::string a : {"file:///etc/passwd", "builtin:Pages/none", "builtin:../secret"}) {
    SCOPED_TRACE(a);
    // Fresh for each address: a 0 left from the one before would end the wait at once.
    Ended ended;
    Load(a, ended);
    EXPECT_EQ(ended.status, 0);
  }
  // The address leaves out ".html": "builtin:Pages/about" finds Pages/about.html and reports 200,
  // as a served page would.
  assets_.Resource("Pages/about.html", "<html><body><p>关于我们 / 關於我們</p></body></html>");
  Ended ended;
  Load("builtin:Pages/about", ended);
  EXPECT_EQ(ended.status, 200);
}

}  // namespace
