/*
 * Plays one long session in a single simulation, so what one screen leaves behind is carried into
 * the next: the stored consent, the page a policy was opened from, the open question. Steps tap
 * objects by name and then wait until the expected scene has arrived, which makes their order part
 * of the test. The server is a ServedTree, so the policy pages and the list's descriptor come over
 * HTTP.
 */
#include "engine/backend/dialog_overlay.h"
#include "engine/backend/dialogs.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/web_view.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "tests/pages/pages_fixture.h"

namespace {

using parentstest::ParentsTest;
using parentstest::ServedTree;

// A first start against the content server: the consent dialog, the children's
// policy read and closed, agreement, the splash, home, the grown-ups' question
// (a wrong answer, then the right one), the parents' area and its privacy page,
// home again, the more-apps list and back.
TEST_F(ParentsTest, AFirstStartFromConsentToTheMoreAppsListAndBack) {
  if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
  ServedTree tree;
  ASSERT_TRUE(tree.Ok());
  auto sim = MakeSim(tree.Base());
  ASSERT_TRUE(sim->Start("PrivateTip"));
  sim->Step();
  ASSERT_NE(sim->Find("btnYes"), nullptr);

  ASSERT_TRUE(sim->TapLink("《儿童隐私保护政策》"));
  ASSERT_TRUE(Arrived(*sim, "PrivatePage"));
  // Looks the page up afresh on each call, since the policy scene is opened twice and a pointer
  // from the first visit would not outlast it.
  auto page = [&] {
    engine::SceneObject* p = sim->Find("page");
    return p ? p->Get<engine::WebView>() : nullptr;
  };
  ASSERT_TRUE(sim->RunUntil([&] { return page() && page()->visible(); }, 5));
  EXPECT_EQ(page()->status(), 200);
  ASSERT_TRUE(sim->Scroll("page", 400));
  EXPECT_GT(page()->scrollPosition(), 0);
  ASSERT_TRUE(sim->TapObject("btnClose"));
  ASSERT_TRUE(Arrived(*sim, "PrivateTip"));
  sim->Step();

  ASSERT_TRUE(sim->TapObject("btnYes"));
  // Waits for the scene's name alone, as the splash goes on to home by itself.
  ASSERT_TRUE(sim->RunUntil([&] { return sim->currentScene() == "SplashScreen"; }, 1));
  ASSERT_TRUE(Arrived(*sim, "Home", 15));
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("AgreeUserPrivate", 0), 1);

  sim->RunFor(1);
  ASSERT_TRUE(sim->TapObject("btnParents"));
  sim->Step(2);
  ASSERT_EQ(engine::Dialogs::PendingCount(), 1);
  // The right answer is a multiple of 100, so "1" is wrong whatever number was asked.
  ASSERT_TRUE(sim->AnswerNextDialog("确定", "1"));
  sim->RunFor(0.5);
  EXPECT_EQ(sim->currentScene(), "Home") << "a wrong answer leaves home as it was";
  EXPECT_EQ(engine::Dialogs::PendingCount(), 0);
  ASSERT_TRUE(sim->TapObject("btnParents"));
  sim->Step(2);
  // Read while the second question is open, because its number need not be that of the first.
  const std::string answer = GateAnswer();
  ASSERT_FALSE(answer.empty());
  ASSERT_TRUE(sim->AnswerNextDialog("确定", answer));
  ASSERT_TRUE(Arrived(*sim, "ParentsZone-Phone")) << "960 x 640 is not a 4:3 screen";
  sim->RunFor(0.5);
  ASSERT_TRUE(sim->TapObject("pzPrivacy"));
  ASSERT_TRUE(Arrived(*sim, "PrivatePage"));
  ASSERT_TRUE(sim->RunUntil([&] { return page() && page()->visible(); }, 5));
  EXPECT_EQ(page()->status(), 200);
  EXPECT_NE(page()->address().find("fd_policy1_android_hw.html"), std::string::npos);
  ASSERT_TRUE(sim->TapObject("btnClose"));
  // Opened from the parents' area the policy closes to home, while the same page opened from the
  // consent dialog went back to that dialog.
  ASSERT_TRUE(Arrived(*sim, "Home"));

  sim->RunFor(1);
  ASSERT_TRUE(sim->TapObject("btnMoreApps"));
  ASSERT_TRUE(Arrived(*sim, "AppsList"));
  ASSERT_TRUE(sim->RunUntil([&] { return ListItem(*sim, 0) != nullptr; }, 5));
  EXPECT_TRUE(sim->log().Contains("Load Local Data")) << "the served descriptor names the shipped copy";
  EXPECT_EQ(TextOf(ListItem(*sim, 0), "appTitle"), "宝宝拼图");
  ASSERT_TRUE(sim->TapObject("btnClose"));
  ASSERT_TRUE(Arrived(*sim, "Home"));
  // Still the value from the visit through the parents' area; the more-apps list has not changed
  // it.
  EXPECT_EQ(game::GlobalVariable_Android::viewPolicyFromPage,
            game::GlobalVariable_Android::ViewPolicyFromPage::Home);
}

}  // namespace
