/*
 * Runs a whole script, from its text to its exit code, against the demo screen. The started scene
 * holds a DemoScreen, which builds the package's "Main" as a DemoMain. That class logs the rows it
 * renders, the links followed and the close, and the script's expect-log steps read those lines,
 * so the log carries the UI's results back to the script. The types and the item class are
 * registered before the scene starts, because starting it creates them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/script.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_widgets.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::SceneObject;
using engine::UIPackages;

// The class the demo's main component is made as: it answers the package's
// handler names, as a game screen would.
class DemoMain : public engine::UIItemClass {
  TS_COMPONENT(DemoMain)
 public:
  void OnConstruct() override {
    auto* list = sceneObject()->FindChild("apps_list")->Get<engine::UIList>();
    // Set before the count, so that the first rows are logged too; the script's first step expects
    // row 7.
    list->SetItemRenderer([](int i, SceneObject*) { engine::Log::Info("row " + std::to_string(i)); });
    list->SetItemCount(100);
  }
  void OnClose(const std::string& from) { engine::Log::Info("closed by " + from); }
  void OnLink(const std::string& href) { engine::Log::Info("link " + href); }
  static void Register(engine::TypeRegistry& r) {
    // The package finds its handlers by these strings, so they have to match the names written in
    // it.
    r.Type<DemoMain>().Method("OnClose", &DemoMain::OnClose).Method("OnLink", &DemoMain::OnLink);
  }
};

// Builds the demo when its scene starts.
class DemoScreen : public engine::Component {
  TS_COMPONENT(DemoScreen)
 protected:
  void OnBegin() override {
    // A failure is logged, and the test then finds no Demo objects.
    if (!UIPackages::Find("Demo")) (void)UIPackages::AddPackageFromResource("UI/Demo");
    UIPackages::CreateObject("Demo", "Main");
  }

 public:
  static void Register(engine::TypeRegistry& r) { r.Type<DemoScreen>(); }
};

class UiScriptTest : public uitest::UiTest {};

TEST_F(UiScriptTest, AScriptTapsALinkScrollsTheListAndPressesTheButton) {
  DemoMain::Register(engine::TypeRegistry::Get());
  DemoScreen::Register(engine::TypeRegistry::Get());
  UIPackages::RegisterItemClass<DemoMain>("Demo", "Main");
  assets_.Scene("UiDemo", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Screen", "components": [{"type": "DemoScreen"}]}]})");
  ASSERT_TRUE(sim_->Start("UiDemo"));
  const auto parsed = engine::ParseScript(R"(
at 0.2 expect-log row 7
at 0.2 tap-link 隐私政策
at 0.3 expect-log link OnClick
at 0.4 scroll apps_list 300
at 0.5 expect-log row 12
at 0.6 tap btnClose
at 0.7 expect-log closed by btnClose
at 0.8 quit
)");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  engine::ScriptRunner runner(parsed.steps);
  std::optional<int> code;
  // The bound of 120 frames ends a script that never quits; code is then still empty and the
  // assertion below fails.
  for (int frame = 0; frame < 120 && !code; ++frame) {
    sim_->Step();
    // The runner gets its turn after the frame, so it reads a log that already holds what the
    // frame wrote.
    code = runner.AfterFrame(sim_->runtime(), sim_->log());
  }
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << runner.failure();
  // Scrolled to 300, the 480 tall view ends at 780, exactly where row 13 would begin (13 * 60), so
  // row 12 is the last one built.
  EXPECT_FALSE(sim_->log().ContainsSubstring("row 13"));
}

}  // namespace
