/*
 * Drives a rich text widget in a running simulation and checks its links, wrapping and styled
 * layout. The tests take the widget from the demo package, change its content or width, step the
 * simulation so that layout catches up, and then read link boxes or the node's height. Link boxes
 * are in screen coordinates, so they can be tapped directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::SceneObject;
using engine::UIPackages;

class RichTextTest : public uitest::UiTest {
 protected:
  // Steps once after creating Main, so callers can read link boxes and heights straight away.
  engine::UIRichText* T3() {
    EXPECT_TRUE(UIPackages::AddPackageFromResource("UI/Demo").ok());
    SceneObject* m = UIPackages::CreateObject("Demo", "Main");
    sim_->Step();
    return m->FindChild("T3")->Get<engine::UIRichText>();
  }
};

TEST_F(RichTextTest, ATapOnTheLinkReportsItsTargetAndATapBesideItNothing) {
  auto* t = T3();
  std::vector<std::string> got;
  t->AddLinkHandler([&](const std::string& href) { got.push_back(href); });
  const auto links = t->Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].text, "隐私政策");
  ASSERT_FALSE(links[0].boxes.empty());
  const engine::Rect b = links[0].boxes[0];
  EXPECT_GT(b.width, 60);
  sim_->TapScreen(b.x + b.width / 2, b.y + b.height / 2);
  sim_->Step(2);
  EXPECT_EQ(got, std::vector<std::string>{"OnClick"});
  EXPECT_TRUE(sim_->log().ContainsSubstring("UI: link \"OnClick\""));
  // Inside the text, left of the link: no report.
  sim_->TapScreen(b.x - 20, b.y + b.height / 2);
  sim_->Step(2);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(sim_->Screenshot(Artifact("rich_text_link.png")).ok());
}

TEST_F(RichTextTest, ChineseTextWrapsInsideItsWidth) {
  auto* t = T3();
  auto* n = engine::UINode::Of(t->sceneObject());
  // Read before the node is narrowed, as the one-line height to compare with.
  const float oneLine = n->height;
  n->SetSize(200, n->height);
  t->SetText("小朋友们在公园里找不同的地方，找到一个就会有一颗星星飞过来。");
  sim_->Step();
  EXPECT_GT(n->height, oneLine * 3);
  // No line is wider than the box.
  t->SetHtml("<a href=\"x\">小朋友们在公园里找不同的地方，找到一个就会有一颗星星飞过来。</a>");
  sim_->Step();
  const auto links = t->Links();
  ASSERT_EQ(links.size(), 1u);
  // Thirty full-width characters at size 28 need about 840 units, so a width of 200 must break the
  // link into several boxes.
  EXPECT_GE(links[0].boxes.size(), 3u);
  const engine::Rect box = n->ScreenRect();
  // The extra 1 allows for rounding.
  for (const auto& b : links[0].boxes) EXPECT_LE(b.x + b.width, box.x + box.width + 1);
}

TEST_F(RichTextTest, BoldAndColouredTextLaysOutWithoutLinks) {
  auto* t = T3();
  t->SetHtml("<b>粗体</b> <font color=\"#ff0000\">红色</font><br>第二行");
  sim_->Step();
  EXPECT_TRUE(t->Links().empty());
  EXPECT_GT(engine::UINode::Of(t->sceneObject())->height, 50);
}

}  // namespace
