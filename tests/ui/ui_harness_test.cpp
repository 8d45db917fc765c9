/*
 * Drives the demo screen through the simulated app to check link taps, list scrolling by name,
 * language selection for a loader and the mapping between world, screen and UI points. Tests that
 * need the demo call Main(), which adds the package, builds its component and steps one frame
 * before anything is tapped or measured. Scripts are only parsed here, not run, so those checks
 * need no screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/script.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/global_variable.h"
#include "game/presentation/game_utility_ui.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::SceneObject;
using engine::UIPackages;

class UiHarnessTest : public uitest::UiTest {
 protected:
  SceneObject* Main() {
    // The package is added without looking for it first, so a test calls this at most once.
    EXPECT_TRUE(UIPackages::AddPackageFromResource("UI/Demo").ok());
    SceneObject* m = UIPackages::CreateObject("Demo", "Main");
    sim_->Step();
    return m;
  }
};

TEST_F(UiHarnessTest, ALinkIsTappedByItsVisibleTextAndAListScrolledByName) {
  SceneObject* m = Main();
  std::vector<std::string> got;
  m->FindChild("T3")->Get<engine::UIRichText>()->AddLinkHandler(
      [&](const std::string& h) { got.push_back(h); });
  // A text that no link shows gives false, so a missing link is told apart from a handler that did
  // not run.
  EXPECT_FALSE(sim_->TapLink("没有这个"));
  ASSERT_TRUE(sim_->TapLink("隐私政策"));
  sim_->Step(2);
  // The handler gets the link's target, "OnClick", not the text that was tapped.
  EXPECT_EQ(got, std::vector<std::string>{"OnClick"});
  auto* list = m->FindChild("apps_list")->Get<engine::UIList>();
  list->SetItemCount(100);
  ASSERT_TRUE(sim_->Scroll("apps_list", 90));
  EXPECT_NEAR(list->scrollPosition(), 90, 0.5f);
  // The button exists but is nothing that scrolls, so the call has to report failure.
  EXPECT_FALSE(sim_->Scroll("btnClose", 90));
}

struct ScriptCase {
  const char* line;
  const char* error;  // empty when it parses
};

TEST_F(UiHarnessTest, ScriptCommandsForLinksAndScrollingParse) {
  const std::vector<ScriptCase> cases = {
      {"at 1 tap-link 隐私政策", ""},
      {"at 1 scroll apps_list -120", ""},
      {"at 1 scroll apps list 40", ""},
      {"at 1 tap-link", "needs the link's text"},
      {"at 1 scroll apps_list", "needs NAME DY"},
      {"at 1 scroll apps_list far", "needs NAME DY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto parsed = engine::ParseScript(c.line);
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(parsed.error.empty()) << parsed.error;
      EXPECT_EQ(parsed.steps.size(), 1u);
    } else {
      // The expected error is matched as a part of the message, so the parser may put more text
      // around it.
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
  }
  // The last word is the distance and everything before it the name, so "apps list 40" keeps the
  // space in "apps list".
  EXPECT_EQ(engine::ParseScript("at 1 scroll apps list 40").steps[0].arg, "apps list");
}

TEST_F(UiHarnessTest, LoaderSetLanguagePicksTheItemOfTheScript) {
  // The atlas file is written before the package that names it is added.
  rendertest::WriteFile(assets_.root() / "atlases" / "langs.json", R"({"image": "test.png", "sprites": [
      {"name": "title-sc", "x": 0, "y": 0, "w": 16, "h": 16},
      {"name": "title-tc", "x": 16, "y": 0, "w": 16, "h": 16}]})");
  assets_.Resource("UI/Langs.uipkg.json",
                   R"({"atlas": "langs", "components": {"Main": {"width": 100, "height": 100,
      "children": [{"kind": "loader", "name": "title", "width": 50, "height": 50}]}}})");
  ASSERT_TRUE(UIPackages::AddPackageFromResource("UI/Langs").ok());
  SceneObject* m = UIPackages::CreateObject("Langs", "Main");
  auto* loader = m->FindChild("title")->Get<engine::UIImage>();
  game::GameUtility_UI::Loader_SetLanguage(loader, "Langs");
  // The item is the loader's own name plus the suffix: with "-sc", "title" gives "title-sc".
  EXPECT_EQ(loader->item(), "title" + game::GlobalVariable::GetOSLanguageSuffix());
  EXPECT_TRUE(loader->shown());
}

TEST_F(UiHarnessTest, UiPositionsAreRootUnitsAndComeBackToTheWorldPoint) {
  engine::Graphics::SetScreenSize(1920, 1280);  // two screen pixels per design unit
  Main();
  const engine::Vec3 world{1.5f, -2.0f, 0};
  const engine::Vec2 ui = game::GameUtility_UI::ConvertToUIPosition(world);
  const engine::Vec3 screen = engine::Camera::CurrentView().WorldToScreen(world);
  EXPECT_NEAR(ui.x, screen.x / 2, 0.01f);
  // Screen y grows upward and UI y downward, hence the subtraction: a screen y of 1000 gives (1280
  // - 1000) / 2 = 140.
  EXPECT_NEAR(ui.y, (1280 - screen.y) / 2, 0.01f);
  const engine::Vec3 back = game::GameUtility_UI::ConvertToWorldPosition(ui);
  EXPECT_NEAR(back.x, world.x, 1e-3f);
  EXPECT_NEAR(back.y, world.y, 1e-3f);
  // The root's own mapping agrees.
  const engine::Vec2 local = engine::UIRoot::Find()->ScreenToLocal(screen);
  EXPECT_NEAR(local.x, ui.x, 0.01f);
  EXPECT_NEAR(local.y, ui.y, 0.01f);
  // The size is set through a static call and not on the fixture, so it is put back to 960 by 640
  // at the end.
  engine::Graphics::SetScreenSize(960, 640);
}

}  // namespace
