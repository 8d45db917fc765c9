/*
 * Checks the path from one scene to another: the switcher clones a transition template, fades to
 * black, loads the new scene, fades in and then drops the clone. The fixture writes two scenes and
 * the "Fade" template; tests make a request and then step the simulation, which moves the fade on.
 * While a switch runs, busy is true and a further request is refused.
 */
#include <gtest/gtest.h>

#include "engine/app/simulation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "tests/support/test_assets.h"

using engine::Simulation;

namespace {

class SceneSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Scene("From", R"({"objects":[{"name":"OldThing"}]})");
    assets.Scene("To", R"({"objects":[{"name":"NewThing"}]})");
    assets.Template("Fade", R"({"name":"Fade","components":[
      {"type":"ScreenTransition","fadeOutTime":0.5,"fadeInTime":0.25}]})");
    engine::SceneSwitcher::Get().SetTransitionTemplate("Fade");
  }
  // Looked up afresh on each use because the copy is gone after a switch and a kept pointer would
  // dangle. Null means no transition is active.
  engine::ScreenTransition* Transition() {
    engine::SceneObject* o = engine::SceneObject::FindActive("Fade copy");
    return o ? o->Get<engine::ScreenTransition>() : nullptr;
  }
  testing_support::TempAssets assets;
};

TEST_F(SceneSwitchTest, FadesOutLoadsAndFadesInOnTheEngineClock) {
  Simulation::Config c;
  c.useBackend = false;
  c.step = 0.05;
  Simulation sim(c);
  ASSERT_TRUE(sim.Start("From"));
  ASSERT_TRUE(engine::SceneSwitcher::Get().SwitchTo("To"));
  EXPECT_TRUE(engine::SceneSwitcher::Get().busy());
  sim.Step(6);  // 0.3 s: halfway into the 0.5 s fade out, old scene still there
  ASSERT_NE(Transition(), nullptr);
  // Alpha changes by 0.1 a frame (0.05 / 0.5), so the tolerance admits one frame either way.
  EXPECT_NEAR(Transition()->alpha(), 0.5f, 0.11f);
  EXPECT_EQ(sim.currentScene(), "From");
  // 0.5 s: fade out complete, black; the scene is loaded at the end of that
  // frame and begins within it, so the fade in starts from there.
  sim.Step(4);
  EXPECT_EQ(sim.currentScene(), "To");
  EXPECT_NE(sim.Find("NewThing"), nullptr);
  EXPECT_EQ(sim.Find("OldThing"), nullptr);
  ASSERT_NE(Transition(), nullptr);  // the transition survives the load
  EXPECT_FLOAT_EQ(Transition()->alpha(), 1.0f);
  // 0.15 s of the 0.25 s fade in, so alpha is partway; the four steps after that bring it to 0.35
  // s, past the end.
  sim.Step(3);
  ASSERT_NE(Transition(), nullptr);
  EXPECT_LT(Transition()->alpha(), 1.0f);
  EXPECT_GT(Transition()->alpha(), 0.0f);
  sim.Step(4);
  EXPECT_EQ(Transition(), nullptr);
  EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
  EXPECT_TRUE(sim.log().Contains("SceneSwitcher: arrived at To"));
}

TEST_F(SceneSwitchTest, ASecondRequestDuringASwitchIsIgnoredWithALogLine) {
  Simulation::Config c;
  c.useBackend = false;
  Simulation sim(c);
  ASSERT_TRUE(sim.Start("From"));
  EXPECT_TRUE(engine::SceneSwitcher::Get().SwitchTo("To"));
  sim.Step(3);
  // The refused request is dropped, not queued: two seconds later the scene is still To.
  EXPECT_FALSE(engine::SceneSwitcher::Get().SwitchTo("From"));
  EXPECT_TRUE(sim.log().Contains("SceneSwitcher: switch to From ignored, switch to To running"));
  sim.RunFor(2);
  EXPECT_EQ(sim.currentScene(), "To");
  // Once done, a new switch is accepted again.
  EXPECT_TRUE(engine::SceneSwitcher::Get().SwitchTo("From"));
  sim.RunFor(2);
  EXPECT_EQ(sim.currentScene(), "From");
}

TEST_F(SceneSwitchTest, DirectLoadHappensAtTheEndOfTheFrameWithoutTransition) {
  Simulation::Config c;
  c.useBackend = false;
  Simulation sim(c);
  ASSERT_TRUE(sim.Start("From"));
  engine::SceneSwitcher::Get().LoadDirect("To");
  // One step is enough, as no fade delays the load.
  sim.Step();
  EXPECT_EQ(sim.currentScene(), "To");
  EXPECT_EQ(Transition(), nullptr);
  EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
}

TEST_F(SceneSwitchTest, AFailedLoadFadesBackToTheSceneItLeft) {
  Simulation::Config c;
  c.useBackend = false;
  Simulation sim(c);
  ASSERT_TRUE(sim.Start("From"));
  // A failed load must still end the switch, or busy would stay true and later requests would be
  // refused.
  engine::SceneSwitcher::Get().SwitchTo("Missing");
  sim.RunFor(2);
  EXPECT_EQ(sim.currentScene(), "From");
  EXPECT_NE(sim.Find("OldThing"), nullptr);
  EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
  EXPECT_TRUE(sim.log().Contains("SceneSwitcher: Missing did not load"));
  EXPECT_FALSE(sim.log().ContainsSubstring("arrived at"));
}

}  // namespace
