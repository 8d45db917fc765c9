/*
 * Follows the player between the splash, home, the group choice, the map and the apps list, and
 * times the animations on the way. Most tests boot through the splash, since that is where stored
 * preferences reach GlobalVariable; those about home's animation start that scene directly, so
 * that time counts from its first frame. The checks compare object positions, running tweens and
 * log lines after fixed waits. A change to the length or the start of an animation therefore has
 * to be matched by the waits here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/sound_log.h"
#include "engine/backend/dialogs.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/core/global_variable.h"
#include "game/screens/home_screen.h"
#include "game/screens/splash_screen.h"
#include "game/screens/wheel_control.h"
#include "game/settings/scene_bg_music_control.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {
namespace {

using GV = game::GlobalVariable;

class NavigationTest : public ScreensTest {};

// The log also keeps entries that could not be heard, so finding the path is not enough.
bool MusicAudible(const std::string& path) {
  for (const auto& e : engine::SoundLog::Entries())
    if (e.path == path && e.audible) return true;
  return false;
}

TEST_F(NavigationTest, FirstStartLoadsDefaultsAndGoesHome) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  BootToHome(*sim);
  EXPECT_EQ(GV::canSound, 1);
  EXPECT_EQ(GV::canSpeaker, 1);
  EXPECT_EQ(GV::osLanguage, GV::OSLanguage::SimplifiedChinese);
  EXPECT_TRUE(MusicAudible("Music/home"));
  // The configuration object outlives the splash.
  EXPECT_NE(sim->Find("AppConfigDataItem"), nullptr);
  EXPECT_EQ(SpriteOf(*sim, "title"), "title-sc");
}

TEST_F(NavigationTest, StoredMusicOffSilencesTheNextScene) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  // Stored before the boot, so the splash reads it and the home scene already starts silent.
  engine::PrefsStore::Get().SetInt("canSound", 0);
  BootToHome(*sim);
  EXPECT_EQ(GV::canSound, 0);
  EXPECT_FALSE(MusicAudible("Music/home"));
  EXPECT_TRUE(sim->log().Contains("SceneBgMusicControl: the music is off"));
}

// The text is the line the app logs for that shape of screen.
struct ScreenCase {
  int width, height;
  const char* line;
};

class SplashScreenLine : public NavigationTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(SplashScreenLine, SameHomeForEveryShape) {
  UseBuiltInLevelList();
  auto sim = MakeSim(GetParam().width, GetParam().height);
  BootToHome(*sim);
  EXPECT_TRUE(sim->log().Contains(GetParam().line));
}

// Cases are named by width alone, so two of them must not share a width.
INSTANTIATE_TEST_SUITE_P(Shapes, SplashScreenLine,
                         ::testing::Values(ScreenCase{1024, 768, "=======is ipad ======"},
                                           ScreenCase{1920, 1080, "=======is iphone ======"},
                                           ScreenCase{2340, 1080, "=======is iphone ======"}),
                         [](const auto& info) { return std::to_string(info.param.width); });

// Walks along one timeline: the character slides in for about a second, then the title drops, then
// the character bobs and the play button pulses. Each wait lands inside a phase or just after it,
// so the waits add up and none can be changed alone.
TEST_F(NavigationTest, HomeEntryAnimation) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  ASSERT_TRUE(sim->Start("Home"));
  sim->Step(1);
  auto* home = sim->Find("HomeControl")->Get<game::HomePageContral>();
  engine::SceneObject* hero = sim->Find("homeHero");
  engine::SceneObject* title = sim->Find("title");
  // The character's resting place, from which its start offset of 7 is counted.
  const engine::Vec3 per = home->per;
  // The title has not moved on the first frame and stands 5 above its end, so its end is found by
  // taking 5 away.
  const float titleEndY = title->transform().position().y - 5;
  // The wide tolerance of 0.2 allows for the one frame the slide has already run.
  EXPECT_NEAR(hero->transform().position().x, per.x + 7, 0.2);
  sim->RunFor(1.02);
  EXPECT_NEAR(hero->transform().position().x, per.x, 0.01);
  // The title waits for the character; its tween shows up only after the next 0.12 s.
  EXPECT_FALSE(engine::Tween::IsTweening(title));
  sim->RunFor(0.12);
  EXPECT_TRUE(engine::Tween::IsTweening(title));
  sim->RunFor(0.55);
  EXPECT_NEAR(title->transform().position().y, titleEndY, 0.01);
  // Bobbing 0.2 below and the play button pulsing to 1.1.
  sim->RunFor(0.5);
  EXPECT_LT(hero->transform().position().y, per.y);
  EXPECT_GT(hero->transform().position().y, per.y - 0.2f);
  EXPECT_GT(sim->Find("btnPlay")->transform().localScale().x, 1.0f);
  sim->RunFor(0.55);
  EXPECT_NEAR(sim->Find("btnPlay")->transform().localScale().x, 1.1f, 0.02);
}

// The character starts 7 units along its own x axis and the title 5 along its
// own y axis, whatever turns or stretches them in the layout.
struct EntryOffsetCase {
  const char* label;
  const char* heroParent;  // position, rotation and scale of the character's parent
  float heroTurn;
  float titleTurn;
  engine::Vec3 heroOffset, titleOffset;  // expected, in world units
};

class HomeEntryOffset : public NavigationTest, public ::testing::WithParamInterface<EntryOffsetCase> {};

TEST_P(HomeEntryOffset, AlongTheObjectsOwnAxes) {
  const EntryOffsetCase& c = GetParam();
  // Writes a turn of z degrees in the plane of the screen as a JSON field.
  auto turned = [](float z) { return R"("rotation": [0, 0, )" + std::to_string(z) + "]"; };
  assets.Scene("Home", std::string(R"({"objects": [
    {"name": "HomeControl", "components": [{"type": "HomePageContral",
      "title": "@title", "person1": "@Stage/homeHero", "start1": "@btnPlay"}]},
    {"name": "title", "position": [0, 3, 0], )") +
                           turned(c.titleTurn) + R"(},
    {"name": "Stage", )" + c.heroParent +
                           R"(, "children": [
      {"name": "homeHero", "position": [1, -1, 0], )" +
                           turned(c.heroTurn) + R"(}]},
    {"name": "btnPlay"}]})");
  auto sim = MakeSim();
  ASSERT_TRUE(sim->Start("Home"));
  engine::SceneObject* hero = sim->Find("homeHero");
  engine::SceneObject* title = sim->Find("title");
  ASSERT_NE(hero, nullptr);
  sim->Step(1);
  const engine::Vec3 per = sim->Find("HomeControl")->Get<game::HomePageContral>()->per;
  // One frame of the slide-in has run: the character is on its way back
  // along the same line; the title has not moved yet.
  const engine::Vec3 h = hero->transform().position() - per, t = title->transform().position();
  // The distance is a little under 7 because one frame has run. Dividing by it and multiplying by
  // 7 restores the full offset, so the direction can be compared exactly whatever the length of a
  // frame.
  const float away = std::sqrt(h.x * h.x + h.y * h.y);
  EXPECT_GT(away, 6.5f);
  EXPECT_LE(away, 7.0f);
  EXPECT_NEAR(h.x / away * 7, c.heroOffset.x, 1e-3);
  EXPECT_NEAR(h.y / away * 7, c.heroOffset.y, 1e-3);
  // 0 and 3 are the title's place in the layout above, so what is left is its start offset.
  EXPECT_NEAR(t.x - 0, c.titleOffset.x, 1e-3);
  EXPECT_NEAR(t.y - 3, c.titleOffset.y, 1e-3);
  sim->RunFor(1.02);
  EXPECT_NEAR(hero->transform().position().x, per.x, 0.01);
  EXPECT_NEAR(hero->transform().position().y, per.y, 0.01);
}

// A character turned by 90 degrees has its own x axis pointing up, so it starts at {0, 7, 0}; a
// title turned the same way has its y axis pointing left and starts at {-5, 0, 0}. A parent scaled
// by 2 does not stretch the 7 units. A parent turned by 90 with a character turned by -90 adds up
// to no turn, which gives {7, 0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HomeEntryOffset,
    ::testing::Values(
        EntryOffsetCase{"Upright", R"("position": [0, 0, 0])", 0, 0, {7, 0, 0}, {0, 5, 0}},
        EntryOffsetCase{"CharacterTurned90", R"("position": [0, 0, 0])", 90, 0, {0, 7, 0}, {0, 5, 0}},
        EntryOffsetCase{"TitleTurned90", R"("position": [0, 0, 0])", 0, 90, {7, 0, 0}, {-5, 0, 0}},
        EntryOffsetCase{
            "ParentStretched", R"("position": [2, 0, 0], "scale": [2, 2, 1])", 0, 0, {7, 0, 0}, {0, 5, 0}},
        EntryOffsetCase{"ParentTurnedCharacterTurnedBack",
                        R"("position": [0, 0, 0], "rotation": [0, 0, 90])",
                        -90,
                        0,
                        {7, 0, 0},
                        {0, 5, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(NavigationTest, TwoQuickTapsOnPlayStartOneSwitch) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  BootToHome(*sim);
  // The boot may have clicked already, so the count is compared with this one and not with zero.
  const size_t clicks = ButtonClicks();
  ASSERT_TRUE(sim->TapObject("btnPlay"));
  ASSERT_TRUE(sim->TapObject("btnPlay"));
  EXPECT_EQ(sim->log().Count("SceneSwitcher: switch to Level_Select"), 1u);
  // The guard stops the second tap itself: no second click, nothing for the
  // switcher to refuse.
  EXPECT_EQ(ButtonClicks(), clicks + 1);
  EXPECT_EQ(RefusedSwitches(*sim), 0u);
  ASSERT_TRUE(Arrived(*sim, "Level_Select"));
  // The guard has to be down again on arrival, or the new screen would ignore its first tap.
  EXPECT_FALSE(GV::mapOfButtonHasClick);
}

TEST_F(NavigationTest, EveryHomeVisitRefreshesTheConfiguration) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  BootToHome(*sim);
  // The boot may load the configuration more than once, so its count is taken as the base. Each
  // visit must then add exactly one.
  const size_t first = sim->log().Count("... LoadAppConfigData ......");
  EXPECT_GE(first, 1u);
  for (int visit = 1; visit <= 2; ++visit) {
    ASSERT_TRUE(sim->TapObject("btnPlay"));
    ASSERT_TRUE(Arrived(*sim, "Level_Select"));
    ASSERT_TRUE(sim->TapObject("btnBack"));
    ASSERT_TRUE(Arrived(*sim, "Home"));
    EXPECT_EQ(sim->log().Count("... LoadAppConfigData ......"), first + static_cast<size_t>(visit));
  }
}

TEST_F(NavigationTest, GroupChoiceOpensItsMapOnPageOne) {
  UseLevelList(List(Group("lvA_", 40), Group("lvB_", 3), Group("lvC_", 20)));
  auto sim = MakeSim();
  OpenMap(*sim, GV::GameLevel::Lv1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(sim->TapObject("btnNext"));
    // Outlasts the 0.3 s for which the map blocks its page buttons. Two turns lead to page 3, the
    // last one for 40 levels.
    sim->RunFor(0.35);
  }
  EXPECT_EQ(GV::levelMap_current_page, 3);
  GV::current_levelName = "lvA_1";
  ASSERT_TRUE(sim->TapObject("btnBack"));
  ASSERT_TRUE(Arrived(*sim, "Level_Select"));
  // Going back resets the page. Without that, group 3 with its 20 levels would be asked for page 3
  // and open on page 2, the last it has.
  EXPECT_EQ(GV::levelMap_current_page, 1);
  EXPECT_EQ(GV::levelMap_page_count, 1);
  EXPECT_EQ(GV::current_levelName, "");
  // The second tap comes before the switch is done and must not replace the choice, so Lv3 still
  // stands on arrival.
  ASSERT_TRUE(sim->TapObject("group3"));
  ASSERT_TRUE(sim->TapObject("group1"));
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  EXPECT_EQ(GV::gameLevel, GV::GameLevel::Lv3);
  sim->RunFor(0.35);
  EXPECT_NE(sim->Find("btn1"), nullptr);
  EXPECT_EQ(SpriteOf(*sim, "btn1"), "hibtn01");
  EXPECT_EQ(GV::Lv3_Count, 20);
}

TEST_F(NavigationTest, MoreAppsOpensTheListAndParentsAsksFirst) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  BootToHome(*sim);
  ASSERT_TRUE(sim->TapObject("btnParents"));
  sim->Step(2);
  EXPECT_EQ(engine::Dialogs::PendingCount(), 1) << "the grown-ups' question";
  EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
  // The question is answered first, so it no longer stands before the next button.
  ASSERT_TRUE(sim->AnswerNextDialog(""));
  ASSERT_TRUE(sim->TapObject("btnMoreApps"));
  EXPECT_EQ(engine::SceneSwitcher::Get().runningTarget(), "AppsList");
  ASSERT_TRUE(Arrived(*sim, "AppsList"));
}

TEST_F(NavigationTest, TheCarDrivesDuringASwitch) {
  UseBuiltInLevelList();
  auto sim = MakeSim();
  BootToHome(*sim);
  ASSERT_TRUE(sim->TapObject("btnPlay"));
  sim->Step(2);
  engine::SceneObject* wheel = sim->Find("wheelBack");
  ASSERT_NE(wheel, nullptr);
  // Each wheel's tween name ends in its own number, so the two can be told apart.
  EXPECT_TRUE(engine::Tween::IsTweening(wheel, "WheelLeftRotate1"));
  EXPECT_TRUE(engine::Tween::IsTweening(sim->Find("wheelFront"), "WheelLeftRotate2"));
  // The two clouds must not both be showing; one of them may be.
  EXPECT_FALSE(sim->Find("cloud1") && sim->Find("cloud1")->active() && sim->Find("cloud2")->active());
}

TEST_F(NavigationTest, WheelTurnsOncePerRotateRate) {
  assets.Scene("Wheel", R"({"objects":[{"name":"W","components":[
      {"type":"WheelControl","rotateRate":2,"tagId":7}]}]})");
  auto sim = MakeSim();
  ASSERT_TRUE(sim->Start("Wheel"));
  auto* w = sim->Find("W")->Get<game::WheelControl>();
  w->WheelLeftRotate();
  sim->RunFor(1.0);
  EXPECT_TRUE(engine::Tween::IsTweening(sim->Find("W"), "WheelLeftRotate7"));
  // A rotateRate of 2 means two seconds a turn, so one second gives 180 degrees. The 3 degrees
  // allow for the last frame.
  EXPECT_NEAR(sim->Find("W")->transform().localRotation().z, 180, 3);
  w->WheelStopRotate();
  // Asked without a name, this covers any tween on the wheel, so nothing may be left running
  // before the turn the other way.
  EXPECT_FALSE(engine::Tween::IsTweening(sim->Find("W")));
  w->WheelRightRotate();
  EXPECT_TRUE(engine::Tween::IsTweening(sim->Find("W"), "WheelRightRotate7"));
}

}  // namespace
}  // namespace screens_test
