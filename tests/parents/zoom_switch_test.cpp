// The parents' switch for zooming the level pictures: what it shows when its
// scene opens, what a tap stores, and that a level follows it after a restart.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/app/harness.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/clip_area.h"
#include "game/play/picture_zoom_control.h"
#include "tests/parents/parents_fixture.h"

namespace parents_test {
namespace {

using game::PictureZoomControl;

struct Layout {
  const char* scene;
  int width, height;
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.scene << " at " << l.width << "x" << l.height; }

class ZoomSwitchTest : public ParentsTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void TearDown() override {
    ParentsTest::TearDown();
    // The script is process-wide: leave its start value for the next test.
    game::GlobalVariable::osLanguage = game::GlobalVariable::OSLanguage::English;
  }

  std::unique_ptr<engine::Simulation> Open(const std::string& script = "SimplifiedChinese") {
    auto sim = Sim(GetParam().width, GetParam().height);
    engine::PrefsStore::Get().SetString("OSLanguage", script);
    EXPECT_TRUE(sim->Start(GetParam().scene));
    sim->Step(2);
    return sim;
  }
  static std::string Shown(engine::Simulation& sim) {
    engine::SceneObject* o = sim.Find("zoomSwitch");
    auto* s = o ? o->Get<engine::AtlasSprite>() : nullptr;
    return s ? s->spriteName : "<no switch>";
  }
  // A finger on the switch itself, where a parent aims.
  static void TapSwitch(engine::Simulation& sim) {
    engine::SceneObject* o = sim.Find("zoomSwitch");
    ASSERT_NE(o, nullptr);
    const engine::Vec3 p = engine::Harness::WorldToScreen(o->transform().position());
    sim.TapScreen(p.x, p.y);
    sim.Step(1);
  }
  static int Clicks(engine::Simulation& sim) {
    int n = 0;
    for (const auto& e : sim.sounds()) n += e.path == "EffectSounds/btnClick";
    return n;
  }
  // Opens a level and spreads two fingers over its right picture; the zoom it
  // reached, or -1 when the level never got ready.
  static float PinchInLevel(engine::Simulation& sim) {
    game::GameUtility::GoToSceneName_NotAddSuffix("levelA_1", false);
    auto zoom = [] { return engine::SceneObject::FindInScene<PictureZoomControl>(); };
    if (!sim.RunUntil([&] { return zoom() && zoom()->ready(); }, 3)) return -1;
    engine::SceneObject* right = sim.Find("Right");
    const engine::Rect clip = *right->Get<engine::ClipRect>()->ScreenClipRect();
    const engine::Vec3 rest = right->transform().worldScale();
    sim.Pinch(clip.x + clip.width / 2, clip.y + clip.height / 2, 2.5f);
    sim.RunFor(0.6);
    if (zoom()->zoom() == 1) {
      EXPECT_EQ(right->transform().worldScale(), rest) << "the picture stayed as it was";
    }
    return zoom()->zoom();
  }
};

TEST_P(ZoomSwitchTest, ATapStoresTheStateAtOnceAndALevelFollowsItAfterARestart) {
  {
    auto sim = Open();
    EXPECT_EQ(Shown(*sim), "pzSwitchOn-sc") << "on while nothing is stored";
    EXPECT_FALSE(engine::PrefsStore::Get().HasKey(PictureZoomControl::kEnabledKey));
    TapSwitch(*sim);
    EXPECT_EQ(Shown(*sim), "pzSwitchOff-sc");
    EXPECT_EQ(Clicks(*sim), 1);
    // Already in the file while the game runs on: a second reader sees it.
    engine::PrefsStore reader;
    ASSERT_TRUE(reader.Open(engine::PrefsStore::Get().path()).ok());
    EXPECT_EQ(reader.GetInt("ZoomEnabled", -1), 0);
  }
  // A new run on the same data folder.
  auto sim = Open("TraditionalChinese");
  EXPECT_EQ(Shown(*sim), "pzSwitchOff-tc");
  EXPECT_EQ(PinchInLevel(*sim), 1) << "switched off, a pinch zooms nothing";

  game::GameUtility::GoToSceneName_NotAddSuffix(GetParam().scene, false);
  sim->Step(2);
  ASSERT_EQ(Shown(*sim), "pzSwitchOff-tc");
  TapSwitch(*sim);
  EXPECT_EQ(Shown(*sim), "pzSwitchOn-tc");
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("ZoomEnabled", -1), 1);
  EXPECT_GT(PinchInLevel(*sim), 2) << "switched on again, the pinch zooms";
}

// The switch shows what a level will do with the stored value, and a tap
// stores the other state.
TEST_P(ZoomSwitchTest, ShowsTheStoredStateAndATapStoresTheOther) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    const char* shown;
    int afterTap;
  };
  for (const Case& c : std::vector<Case>{{nullptr, "pzSwitchOn-sc", 0},
                                         {"0", "pzSwitchOff-sc", 1},
                                         {"1", "pzSwitchOn-sc", 0},
                                         {"2", "pzSwitchOn-sc", 0},
                                         {"-1", "pzSwitchOn-sc", 0}}) {
    auto sim = Sim(GetParam().width, GetParam().height);
    engine::PrefsStore::Get().DeleteKey("ZoomEnabled");
    if (c.stored) engine::PrefsStore::Get().SetInt("ZoomEnabled", std::stoi(c.stored));
    ASSERT_TRUE(sim->Start(GetParam().scene));
    sim->Step(2);
    EXPECT_EQ(Shown(*sim), c.shown) << (c.stored ? c.stored : "unset");
    EXPECT_EQ(PictureZoomControl::Enabled(), std::string(c.shown) == "pzSwitchOn-sc");
    TapSwitch(*sim);
    EXPECT_EQ(engine::PrefsStore::Get().GetInt("ZoomEnabled", -1), c.afterTap)
        << (c.stored ? c.stored : "unset");
  }
}

// The label and the icon take the tap too; the sliders above keep theirs.
TEST_P(ZoomSwitchTest, TheWholeRowFlipsItAndTheSlidersStayApart) {
  auto sim = Open();
  for (const char* part : {"pzZoom", "iconZoom"}) {
    const bool before = PictureZoomControl::Enabled();
    const engine::Vec3 p = engine::Harness::WorldToScreen(sim->Find(part)->transform().position());
    sim->TapScreen(p.x, p.y);
    sim->Step(1);
    EXPECT_NE(PictureZoomControl::Enabled(), before) << part;
  }
  const float volume = engine::PrefsStore::Get().GetFloat("effectsVolume", -1);
  const bool before = PictureZoomControl::Enabled();
  // Just inside the effects slider's lower edge.
  engine::SceneObject* slider = sim->Find("sliderEffects");
  const engine::Vec3 low =
      engine::Harness::WorldToScreen(slider->transform().position() - engine::Vec3{0, 0.4f, 0});
  sim->TapScreen(low.x, low.y);
  sim->Step(1);
  EXPECT_EQ(PictureZoomControl::Enabled(), before) << "a tap on the slider is no tap on the switch";
  EXPECT_NE(engine::PrefsStore::Get().GetFloat("effectsVolume", -1), volume);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ZoomSwitchTest,
                         ::testing::Values(Layout{"ParentsZone", 1024, 768},
                                           Layout{"ParentsZone-Phone", 2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace parents_test
