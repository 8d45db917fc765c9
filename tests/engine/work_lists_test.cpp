#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/input/box_collider.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "tests/engine/probe.h"
#include "tests/support/test_assets.h"

using engine::SceneObject;
using engine::Simulation;
using enginetest::Probe;

namespace {

using testing_support::Headless;

// On its first Update switches its object's neighbours about: another object
// off, a component off, and its own object away at the frame's end.
class Switcher : public engine::Component {
  TS_COMPONENT(Switcher)
 public:
  bool done = false;

 protected:
  void Update() override {
    Probe::Events().push_back("switcher:Update");
    if (done) return;
    done = true;
    SceneObject::FindActive("Off")->SetActive(false);
    SceneObject::FindActive("Quiet")->Get<Probe>()->SetEnabled(false);
    SceneObject::Remove(sceneObject());
  }
};

// A layout fitted to the screen: its Update runs until it has fitted, then
// rests until the screen changes size.
class Fitter : public engine::Component {
  TS_COMPONENT(Fitter)
 public:
  int fittedWidth = 0;

 protected:
  void Update() override {
    Probe::Events().push_back("fitter:Update");
    fittedWidth = engine::Screen::width();
    RestUntilScreenResize();
  }
};

class WorkListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Register();
    engine::TypeRegistry::Get().Type<Switcher>();
    engine::TypeRegistry::Get().Type<Fitter>();
    Probe::Events().clear();
  }
  std::vector<std::string> Updates() {
    std::vector<std::string> out;
    for (const auto& e : Probe::Events())
      if (e.size() > 7 && e.compare(e.size() - 7, 7, ":Update") == 0)
        out.push_back(e.substr(0, e.size() - 7));
    Probe::Events().clear();
    return out;
  }
  testing_support::TempAssets assets;
};

// Many objects with nothing to do each frame cost the update pass nothing:
// only the two with per-frame work are looked at, in tree order.
TEST_F(WorkListsTest, OnlyComponentsWithFrameWorkAreUpdatedInTreeOrder) {
  std::string objects = R"({"name":"A","components":[{"type":"Probe","tag":"a","updates":true}]},
    {"name":"B","children":[{"name":"C","components":[{"type":"Probe","tag":"c","updates":true}]}]})";
  for (int i = 0; i < 200; ++i)
    objects += R"(,{"name":"still)" + std::to_string(i) + R"(","components":[{"type":"BoxCollider"}]})";
  assets.Scene("S", R"({"objects":[)" + objects + "]}");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  sim.Step(2);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"a", "c", "a", "c"}));
  EXPECT_EQ(sim.world().UpdateListSize(), 2u);
  EXPECT_EQ(sim.world().visits().updated, 2);

  // Moved under C, A now comes after it in the tree.
  sim.Find("A")->SetParent(sim.Find("C"));
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"c", "a"}));
}

// Switched off, disabled or removed during a frame: left out from that
// moment; switched on again: back on the list, in its place.
TEST_F(WorkListsTest, SwitchedOffDisabledAndRemovedComponentsLeaveTheListAndComeBack) {
  assets.Scene("S", R"({"objects":[
    {"name":"First","components":[{"type":"Probe","tag":"first","updates":true}]},
    {"name":"Sw","components":[{"type":"Switcher"}]},
    {"name":"Off","components":[{"type":"Probe","tag":"off","updates":true}]},
    {"name":"Quiet","components":[{"type":"Probe","tag":"quiet","updates":true}]},
    {"name":"Last","components":[{"type":"Probe","tag":"last","updates":true}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  SceneObject* off = sim.Find("Off");
  Probe* quiet = sim.Find("Quiet")->Get<Probe>();
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"first", "switcher", "last"}));
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(sim.Find("Sw"), nullptr);
  EXPECT_EQ(sim.world().UpdateListSize(), 2u);

  quiet->SetEnabled(true);
  off->SetActive(true);
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"first", "off", "quiet", "last"}));
}

// Taken from under a switched-off parent to the top of the tree: on again,
// back on the list.
TEST_F(WorkListsTest, AnObjectTakenToTheTopFromUnderASwitchedOffParentUpdatesAgain) {
  assets.Scene("S", R"({"objects":[
    {"name":"Parent","children":[{"name":"Child","components":[{"type":"Probe","tag":"child","updates":true}]}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  SceneObject* parent = sim.Find("Parent");
  SceneObject* child = sim.Find("Child");
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"child"}));
  parent->SetActive(false);
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{}));
  child->SetParent(nullptr);
  EXPECT_TRUE(child->activeInTree());
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"child"}));
}

TEST_F(WorkListsTest, ObjectsKeptAcrossScenesKeepUpdatingAndTheOldScenesStop) {
  assets.Scene("One", R"({"objects":[
    {"name":"Go","components":[{"type":"Probe","tag":"go","updates":true}]},
    {"name":"Keep","components":[{"type":"Probe","tag":"keep","updates":true}]}]})");
  assets.Scene("Two",
               R"({"objects":[{"name":"New","components":[{"type":"Probe","tag":"new","updates":true}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("One"));
  SceneObject::KeepAcrossScenes(sim.Find("Keep"));
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"go", "keep"}));
  sim.world().RequestSceneLoad("Two");
  // The new scene begins, with no time passing, in the frame it loads in.
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"go", "keep", "keep", "new"}));
  EXPECT_EQ(sim.world().UpdateListSize(), 2u);
}

// Resting until the screen changes size: off the list on still frames, back
// for one frame at each new size, and at a switch back on (a resize it slept
// through while off is seen then).
TEST_F(WorkListsTest, ALayoutRestsUntilTheScreenChangesSize) {
  assets.Scene("S", R"({"objects":[
    {"name":"Fit","components":[{"type":"Fitter"}]},
    {"name":"Tick","components":[{"type":"Probe","tag":"tick","updates":true}]}]})");
  Simulation sim(Headless());
  ASSERT_TRUE(sim.Start("S"));
  const int width = engine::Screen::width(), height = engine::Screen::height();
  struct Restore {
    int w, h;
    ~Restore() { engine::Graphics::SetScreenSize(w, h); }
  } restore{width, height};
  SceneObject* fit = sim.Find("Fit");
  auto* fitter = fit->Get<Fitter>();
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"fitter", "tick"}));
  sim.Step(3);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"tick", "tick", "tick"}));
  EXPECT_EQ(sim.world().UpdateListSize(), 1u);

  engine::Graphics::SetScreenSize(width + 100, height);
  sim.Step(2);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"fitter", "tick", "tick"}));
  EXPECT_EQ(fitter->fittedWidth, width + 100);

  fit->SetActive(false);
  engine::Graphics::SetScreenSize(width, height);
  sim.Step();
  EXPECT_EQ(Updates(), (std::vector<std::string>{"tick"}));
  EXPECT_EQ(fitter->fittedWidth, width + 100);
  fit->SetActive(true);
  sim.Step(2);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"fitter", "tick", "tick"}));
  EXPECT_EQ(fitter->fittedWidth, width);
}

}  // namespace
