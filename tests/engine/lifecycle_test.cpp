/*
 * Pins down when a component's callbacks run: at scene start, for clones, on activation, on
 * removal and across scene loads; it also checks how transforms combine. Probe components write
 * their tag and the callback name to one shared list, and the tests advance frames and compare
 * that list. Start runs OnCreate and OnActivate, while OnBegin and Update wait for a Step, so it
 * matters on which side of a Step a check stands.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/simulation.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "tests/engine/probe.h"
#include "tests/support/test_assets.h"

using engine::SceneObject;
using engine::Simulation;
using enginetest::Probe;

namespace {

using testing_support::Headless;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Register();
    Probe::Events().clear();
  }
  std::vector<std::string>& events() { return Probe::Events(); }
  // An entry that was not logged gives the size of the list, an index past every real one.
  size_t IndexOf(const std::string& e) {
    return static_cast<size_t>(std::find(events().begin(), events().end(), e) - events().begin());
  }
  testing_support::TempAssets assets;
};

TEST_F(LifecycleTest, EveryAwakeComesBeforeAnyStartAndStartBeforeUpdate) {
  assets.Scene("S", R"({"objects":[
    {"name":"A","components":[{"type":"Probe","tag":"a","updates":true}]},
    {"name":"B","children":[{"name":"C","components":[{"type":"Probe","tag":"c"}]}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  // B has no component and so leaves no entry; its child C is still reached within Start. There is
  // no OnBegin yet, as no frame has run.
  EXPECT_EQ(events(), (std::vector<std::string>{"a:OnCreate", "a:OnActivate", "c:OnCreate", "c:OnActivate"}));
  sim.Step();
  EXPECT_LT(IndexOf("c:OnCreate"), IndexOf("a:OnBegin"));
  EXPECT_LT(IndexOf("a:OnBegin"), IndexOf("a:Update"));
  EXPECT_EQ(std::count(events().begin(), events().end(), "a:OnBegin"), 1);
}

// Clones its template in its first Update and then stays idle. The frame entry is pushed after
// Clone returns, so the kid's entries in front of it were made inside that call.
class Spawner : public engine::Component {
  TS_COMPONENT(Spawner)
 public:
  engine::TemplateRef what;
  bool done = false;

 protected:
  void Update() override {
    if (done) return;
    done = true;
    engine::Clone(what, {1, 2, 0}, {});
    Probe::Events().push_back("spawned@" + std::to_string(engine::Time::frameCount()));
  }
};

TEST_F(LifecycleTest, CloneMadeDuringAFrameStartsOnTheNextFrame) {
  // Binds the "what" key of the scene text to the member, so the template named there ends up in
  // Spawner::what.
  engine::TypeRegistry::Get().Type<Spawner>().Field("what", &Spawner::what);
  assets.Template("T/child", R"({"name":"Kid","components":[{"type":"Probe","tag":"kid"}]})");
  assets.Scene("S", R"({"objects":[{"name":"Sp","components":[{"type":"Spawner","what":"T/child"}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  sim.Step();
  // OnCreate at once, inside Clone; OnBegin waits for the next frame.
  EXPECT_EQ(events(), (std::vector<std::string>{"kid:OnCreate", "kid:OnActivate", "spawned@1"}));
  sim.Step();
  EXPECT_EQ(events().back(), "kid:OnBegin");
  // The clone is found under the template's name with " copy" added.
  SceneObject* kid = sim.Find("Kid copy");
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(kid->transform().position(), (engine::Vec3{1, 2, 0}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNothingUntilActivated) {
  assets.Scene("S", R"({"objects":[
    {"name":"Off","active":false,"components":[{"type":"Probe","tag":"off","updates":true}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  sim.Step(3);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(sim.Find("Off"), nullptr);  // finding looks at active objects only

  // Find passes over inactive objects, so this one is taken from the world's roots directly.
  SceneObject* off = sim.world().roots().front().get();
  off->CallOnObject("Ping");
  off->CallOnTree("Ping");
  EXPECT_TRUE(events().empty());

  // The first activation brings the OnCreate that Start held back, inside this call; OnBegin still
  // waits for a frame.
  off->SetActive(true);
  EXPECT_EQ(events(), (std::vector<std::string>{"off:OnCreate", "off:OnActivate"}));
  sim.Step();
  EXPECT_EQ(events(),
            (std::vector<std::string>{"off:OnCreate", "off:OnActivate", "off:OnBegin", "off:Update"}));
  off->SetActive(false);
  sim.Step();
  EXPECT_EQ(events().back(), "off:OnDeactivate");
}

TEST_F(LifecycleTest, RemoveTakesEffectAtTheEndOfTheFrameOrAfterItsDelay) {
  assets.Scene("S", R"({"objects":[
    {"name":"Now","components":[{"type":"Probe","tag":"now"}]},
    {"name":"Later","components":[{"type":"Probe","tag":"later"}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  sim.Step();
  engine::Ref<SceneObject> now = sim.Find("Now");
  SceneObject::Remove(now.get());
  SceneObject::Remove(sim.Find("Later"), 0.5f);
  EXPECT_NE(sim.Find("Now"), nullptr);  // still findable until the frame ends
  sim.Step();
  EXPECT_EQ(sim.Find("Now"), nullptr);
  EXPECT_FALSE(now);
  EXPECT_NE(sim.Find("Later"), nullptr);
  // The delay counts from the Remove call: one frame of 1/60 s plus 0.45 s is about 0.467 s, short
  // of 0.5 s, and another 0.1 s passes it.
  sim.RunFor(0.45);
  EXPECT_NE(sim.Find("Later"), nullptr);
  sim.RunFor(0.1);
  EXPECT_EQ(sim.Find("Later"), nullptr);
  EXPECT_EQ(std::count(events().begin(), events().end(), "later:OnRemove"), 1);
}

TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveAndOthersGo) {
  assets.Scene("One", R"({"objects":[
    {"name":"Keep","components":[{"type":"Probe","tag":"keep"}]},
    {"name":"Go","components":[{"type":"Probe","tag":"go"}]}]})");
  assets.Scene("Two", R"({"objects":[{"name":"Fresh"}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("One"));
  SceneObject::KeepAcrossScenes(sim.Find("Keep"));
  // This asks for the load; the Step after it carries out the switch, drops Go and takes Keep
  // over.
  sim.world().RequestSceneLoad("Two");
  sim.Step();
  EXPECT_EQ(sim.currentScene(), "Two");
  EXPECT_NE(sim.Find("Keep"), nullptr);
  EXPECT_EQ(sim.Find("Go"), nullptr);
  EXPECT_NE(sim.Find("Fresh"), nullptr);
  EXPECT_EQ(std::count(events().begin(), events().end(), "go:OnRemove"), 1);
  EXPECT_EQ(std::count(events().begin(), events().end(), "keep:OnRemove"), 0);
}

TEST_F(LifecycleTest, TransformsComposeThroughTheParentChain) {
  Simulation sim(Headless());
  SceneObject* parent = SceneObject::Create("P");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 1});
  SceneObject* child = SceneObject::Create("C");
  child->SetParent(parent, false);
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns by 90 degrees about
  // z to (0,2,0) and moves to (10,2,0).
  const engine::Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_EQ(child->transform().worldScale(), (engine::Vec3{2, 2, 1}));
  child->transform().SetPosition({10, -4, 0});
  // The way back: (10,-4,0) less the parent's position is (0,-4,0), turned back by 90 degrees it
  // is (-4,0,0), and halved it is (-2,0,0).
  EXPECT_NEAR(child->transform().localPosition().x, -2, 1e-5);
  EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-5);
  // Reparenting keeps the world position by default.
  child->SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, -4, 1e-5);
}

}  // namespace
