/*
 * Checks calls made by method name and coroutine routines, both driven by the simulation's frame
 * clock. Each test writes a small scene into temporary assets, starts a headless Simulation, finds
 * components by object name and advances time with Step or RunFor. Probe appends what it receives
 * to one shared event list, while Waiter stamps its own marks with the frame number. The fixture
 * registers both types before a scene that names them is loaded, and it empties the shared list
 * for each test.
 */
#include <gtest/gtest.h>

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

class Waiter : public engine::Component {
  TS_COMPONENT(Waiter)
 public:
  std::vector<std::string> marks;
  bool gate = false;
  void Mark(const std::string& what) {
    marks.push_back(what + "@" + std::to_string(engine::Time::frameCount()));
  }

  engine::Routine Sub() {
    Mark("sub-begin");
    co_await engine::NextFrame{};
    Mark("sub-end");
  }
  // Several kinds of wait in a row, so the marks show on which frame each one ends. Sub is awaited
  // as a nested routine: it begins in the frame that reaches it, and the outer routine goes on in
  // the frame where it ends.
  engine::Routine Run() {
    Mark("begin");
    co_await engine::NextFrame{};
    Mark("next");
    co_await engine::WaitSeconds{0.5};
    Mark("half");
    co_await engine::WaitSeconds{0};
    Mark("zero");
    co_await engine::WaitUntil{[this] { return gate; }};
    Mark("gate");
    co_await Sub();
    Mark("end");
  }
};

class ByNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Register();
    engine::TypeRegistry::Get().Type<Waiter>();
    Probe::Events().clear();
  }
  testing_support::TempAssets assets;
};

TEST_F(ByNameTest, DelayedCallsRunByNameAndCancelByName) {
  assets.Scene("S", R"({"objects":[{"name":"A","components":[{"type":"Probe","tag":"a"}]},
                                    {"name":"B","components":[{"type":"Probe","tag":"b"}]}]})");
  Simulation sim(Headless());  // 60 frames a second
  ASSERT_TRUE(sim.Start("S"));
  auto* p = sim.Find("A")->Get<Probe>();
  auto* q = sim.Find("B")->Get<Probe>();
  p->CallLater("Ping", 0.5f);
  p->CallLater("Ping", 1.0f);
  q->CallRepeating("Ping", 0.1f, 0.1f);
  EXPECT_TRUE(p->HasPendingCall("Ping"));
  // 0.49 s stays short of the 0.5 s call and the next 0.02 s passes it, so Ping fires once between
  // the two counts.
  sim.RunFor(0.49);
  EXPECT_EQ(std::count(Probe::Events().begin(), Probe::Events().end(), "a:Ping"), 0);
  sim.RunFor(0.02);
  EXPECT_EQ(std::count(Probe::Events().begin(), Probe::Events().end(), "a:Ping"), 1);
  // This drops the call still due at 1.0 s; q's calls of the same name go on, since cancelling is
  // per component.
  p->CancelCalls("Ping");
  EXPECT_FALSE(p->HasPendingCall("Ping"));
  sim.RunFor(1.0);
  EXPECT_EQ(std::count(Probe::Events().begin(), Probe::Events().end(), "a:Ping"), 1);
  EXPECT_TRUE(q->HasPendingCall("Ping"));
  EXPECT_EQ(std::count(Probe::Events().begin(), Probe::Events().end(), "b:Ping"), 15);  // 0.1 .. 1.5 s
}

TEST_F(ByNameTest, RemovingAComponentDropsItsDelayedCalls) {
  assets.Scene("S", R"({"objects":[{"name":"A","components":[{"type":"Probe","tag":"a"}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  sim.Find("A")->Get<Probe>()->CallLater("Ping", 0.2f);
  // The removal comes before the 0.2 s call is due, and the run goes on to 0.5 s so that a
  // surviving call would show up.
  SceneObject::Remove(sim.Find("A"));
  sim.RunFor(0.5);
  EXPECT_EQ(std::count(Probe::Events().begin(), Probe::Events().end(), "a:Ping"), 0);
}

TEST_F(ByNameTest, UnknownMethodIsALoggedErrorNotACrash) {
  assets.Scene("S", R"({"objects":[{"name":"A","components":[{"type":"Probe"}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  sim.Find("A")->Get<Probe>()->CallLater("NoSuchThing", 0.1f);
  EXPECT_TRUE(sim.log().Contains("CallLater: Probe has no method NoSuchThing"));
  sim.Find("A")->CallOnObject("NoSuchThing", {}, true);
  EXPECT_TRUE(sim.log().ContainsSubstring("CallOnObject NoSuchThing has no receiver"));
}

TEST_F(ByNameTest, BroadcastReachesTheActiveSubtreeInTreeOrder) {
  assets.Scene("S", R"({"objects":[{"name":"Root","components":[{"type":"Probe","tag":"root"}],"children":[
      {"name":"A","components":[{"type":"Probe","tag":"a"}],"children":[
        {"name":"A1","components":[{"type":"Probe","tag":"a1"},{"type":"Probe","tag":"a1b"}]}]},
      {"name":"Hidden","active":false,"components":[{"type":"Probe","tag":"hidden"}]},
      {"name":"B","components":[{"type":"Probe","tag":"b"}]}]},
    {"name":"Other","components":[{"type":"Probe","tag":"other"}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  Probe::Events().clear();
  sim.Find("Root")->CallOnTree("Add", 2);
  // Parents come before their children and two components on one object both answer; the inactive
  // child and the second root are passed over.
  EXPECT_EQ(Probe::Events(),
            (std::vector<std::string>{"root:Add2", "a:Add2", "a1:Add2", "a1b:Add2", "b:Add2"}));
  Probe::Events().clear();
  sim.Find("A")->CallOnObject("Ping");
  EXPECT_EQ(Probe::Events(), (std::vector<std::string>{"a:Ping"}));
}

TEST_F(ByNameTest, RoutineWaitsLandOnTheRightFrames) {
  assets.Scene("S", R"({"objects":[{"name":"W","components":[{"type":"Waiter"}]}]})");
  Simulation::Config c = Headless();
  c.step = 0.1;
  Simulation sim(c);
  ASSERT_TRUE(sim.Start("S"));
  auto* w = sim.Find("W")->Get<Waiter>();
  sim.Step();  // frame 1
  w->StartRoutine(w->Run());
  // A started routine runs at once up to its first wait.
  EXPECT_EQ(w->marks, (std::vector<std::string>{"begin@1"}));
  sim.Step(10);
  w->gate = true;
  sim.Step(3);
  // With 0.1 s steps the 0.5 s wait begun in frame 2 ends in frame 7, and a wait of zero still
  // costs one frame. Ten steps reach frame 11 with the gate shut; it opens before frame 12, where
  // the nested routine begins at once.
  EXPECT_EQ(w->marks, (std::vector<std::string>{"begin@1", "next@2", "half@7", "zero@8", "gate@12",
                                                "sub-begin@12", "sub-end@13", "end@13"}));
  EXPECT_EQ(sim.world().RoutineCount(), 0u);
}

TEST_F(ByNameTest, RoutinesStopWithTheirObject) {
  assets.Scene("S", R"({"objects":[{"name":"W","components":[{"type":"Waiter"}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  auto* w = sim.Find("W")->Get<Waiter>();
  w->StartRoutine(w->Run());
  EXPECT_EQ(sim.world().RoutineCount(), 1u);
  SceneObject::Remove(sim.Find("W"));
  // The gate is still shut, so a routine left alive would be counted here however many frames run.
  sim.Step(40);
  EXPECT_EQ(sim.world().RoutineCount(), 0u);
}

}  // namespace
