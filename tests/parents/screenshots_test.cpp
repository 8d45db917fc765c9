// Pictures of the gate and the parents' area for people to look at; kept
// under the build tree.
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/prefs/prefs_store.h"
#include "tests/parents/parents_fixture.h"
#include "tests/support/screenshot.h"

namespace parents_test {
namespace {

struct ShotSize {
  int width, height;
};

// Runs the same walk through the gate and the parents' area once for each window size.
class ParentsShots : public ParentsTest, public ::testing::WithParamInterface<ShotSize> {
 protected:
  void Shot(engine::Simulation& sim, const std::string& name) {
    testing_support::SaveShot(sim, TS_ARTIFACT_DIR, name, GetParam().width, GetParam().height);
  }
  // The window takes the size under test, and its data folder is the fixture's own.
  std::unique_ptr<engine::Simulation> Window() {
    engine::Simulation::Config c;
    c.width = GetParam().width;
    c.height = GetParam().height;
    c.dataDir = data.Path();
    return std::make_unique<engine::Simulation>(c);
  }
};

TEST_P(ParentsShots, TheGateAndTheParentsArea) {
  auto sim = Window();
  // Where the simulation can't be set up, the pictures are skipped and not failed.
  if (!sim->initStatus().ok()) GTEST_SKIP() << sim->initStatus().error();
  ASSERT_TRUE(sim->Start("Home"));
  for (int n = 1; n <= 5; ++n) engine::PrefsStore::Get().SetInt("level_begin_Lv1_" + std::to_string(n), 1);
  engine::PrefsStore::Get().SetInt("level_begin_Lv2_1", 1);
  // Past the visits that hide the rate button, so it has slid in when the area is pictured.
  engine::PrefsStore::Get().SetInt("RateMeCount", 20);
  sim->RunFor(2);
  ASSERT_TRUE(sim->TapObject("btnParents"));
  const std::string right = RightAnswer();
  // Only the first two characters are typed before the picture, which so shows a half-filled
  // field. The rest follows with the button press: "1234" would go in as "12" and then "34".
  ASSERT_TRUE(sim->Type(right.substr(0, 2)));
  Shot(*sim, "parents_gate");
  ASSERT_TRUE(sim->AnswerNextDialog("确定", right.substr(2)));
  // Either layout will do. The second name is tried only if the first fails.
  ASSERT_TRUE(Settled(*sim, "ParentsZone-Phone") || Settled(*sim, "ParentsZone"));
  sim->RunFor(2);
  Shot(*sim, "parents_zone_sc");
  engine::PrefsStore::Get().SetString("OSLanguage", "TraditionalChinese");
  // Opens the same scene again, so that it is built with the script just stored.
  game::GameUtility::GoToSceneName_NotAddSuffix(sim->currentScene(), false);
  sim->RunFor(2);
  Shot(*sim, "parents_zone_tc");
  // The zoom switch turned off by a tap.
  const auto at = engine::Harness::WorldToScreen(sim->Find("zoomSwitch")->transform().position());
  sim->TapScreen(at.x, at.y);
  sim->RunFor(0.5);
  Shot(*sim, "parents_zone_zoom_off_tc");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ParentsShots, ::testing::Values(ShotSize{1024, 768}, ShotSize{2340, 1080}),
                         [](const auto& info) {
                           // Names the runs by size, such as 1024x768.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace parents_test
