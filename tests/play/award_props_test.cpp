/*
 * Plays through the award, the idle hint, the balloon, the sun, the level buttons and the ways out
 * of a level in a simulated game. The tests start a scene, move simulated time on or tap objects,
 * and then look at positions, the sound log and the game's log. Timed checks take the simulation's
 * clock at the moment something happens and measure from there. Settings that outlive a level,
 * such as the platform override, have to be in place before the level is made or started.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/platform_info.h"
#include "engine/input/box_collider.h"
#include "engine/render/atlas_sprite.h"
#include "engine/render/sprite_animator.h"
#include "engine/scene/scene_switcher.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/play/award_objects_control.h"
#include "game/play/game_control.h"
#include "game/play/level_btn_control.h"
#include "tests/play/play_fixture.h"
#include "tests/support/test_assets.h"

namespace {

using engine::SceneObject;
using game::GlobalVariable;
using playtest::Level;

// Nothing is checked on the way, so the running scene must have an object named GameControl. The
// downloaded levels get theirs from BuildNetLevel in the test that needs it.
game::GameControl* ControlOf(Level& level) { return level.Obj("GameControl")->Get<game::GameControl>(); }

TEST(Award, StarsStayHiddenUntilTheCharacterHasLanded) {
  Level level;
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  level.sim.Step();
  SceneObject* award = ControlOf(level)->awardObject.get();
  ASSERT_NE(award, nullptr);
  auto* control = award->Get<game::AwardObjectsControl>();
  SceneObject* cat = control->cat.get();
  SceneObject* stars = control->starObjects.get();
  ASSERT_TRUE(cat && stars);
  // Read before the award is switched on, because that lifts the character and its resting place
  // could no longer be seen.
  const engine::Vec3 home = cat->transform().position();
  award->SetActive(true);
  // The landing and the sound are measured from this moment, not from the start of the level.
  const double shown = level.sim.time();
  EXPECT_FALSE(stars->active());
  level.sim.Step();
  EXPECT_NEAR(cat->transform().position().y, home.y + 10, 1e-4) << "the character starts above the screen";
  EXPECT_TRUE(control->anim->playing());
  EXPECT_EQ(control->anim->clipName, "Cat");
  while (level.sim.time() < shown + 1.15) level.sim.Step();
  // The two waits close in on the landing: at 1.15 seconds the character is still above its place
  // and the stars are off, at 1.25 it has arrived and they are on.
  EXPECT_FALSE(stars->active());
  EXPECT_GT(cat->transform().position().y, home.y);
  while (level.sim.time() < shown + 1.25) level.sim.Step();
  EXPECT_TRUE(stars->active());
  EXPECT_NEAR(cat->transform().position().y, home.y, 1e-4);
  EXPECT_TRUE(level.sim.log().Contains("GoToScene"));
  auto effect = Level::Sounds("Sounds/award");
  ASSERT_EQ(effect.size(), 1u);
  // The effect belongs to the fall, at about 0.3 seconds, and not to the landing.
  EXPECT_NEAR(effect[0].time - shown, 0.3, 0.05);
}

TEST(Award, PraiseStaysWithinOneToNineAndFollowsTheVoiceLanguage) {
  Level level;
  // Chosen and saved before Start, so that the level comes up with this voice language.
  GlobalVariable::readLanguageMode = GlobalVariable::ReadLanguageMode::ca;
  game::GameManager::Instance().SaveReadLanguage();
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  // After the start prompt, which shares the voice source.
  level.sim.RunFor(1.6);
  auto* control = ControlOf(level);
  // With nine equally likely praises, the chance that 150 draws miss one of them is about 9 *
  // (8/9)^150, or two in ten million.
  for (int i = 0; i < 150; ++i) {
    control->SayGoodSound();
    level.sim.RunFor(0.35);
  }
  // The whole path has to match, so good0, good10 or another language's folder would fail.
  const std::regex good("Sounds/CA/good([1-9])");
  std::set<std::string> seen;
  int praises = 0;
  for (const auto& e : engine::SoundLog::Entries()) {
    if (e.path.find("good") == std::string::npos) continue;
    ++praises;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(e.path, m, good)) << e.path;
    seen.insert(m[1]);
  }
  // One sound for each call: no praise is dropped or doubled.
  EXPECT_EQ(praises, 150);
  EXPECT_EQ(seen.size(), 9u) << "every praise is used";
}

TEST(IdleHint, ShowsAtTicksTenToTwelveAndAgainThirteenLater) {
  Level level;
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  level.sim.Step();
  auto* control = ControlOf(level);
  std::vector<int> hinted;
  // The method is called directly and no time passes between calls, so the level's own ticker adds
  // nothing. The 39 calls cover three rounds of 13, with hints at 10 to 12, then at 23 to 25 and
  // 36 to 38.
  for (int tick = 1; tick <= 39; ++tick) {
    // A tick counts as hinted if the number of star sounds grew during that one call.
    const size_t before = Level::Sounds("Sounds/star").size();
    control->TimeCountAdd();
    if (Level::Sounds("Sounds/star").size() > before) hinted.push_back(tick);
  }
  EXPECT_EQ(hinted, (std::vector<int>{10, 11, 12, 23, 24, 25, 36, 37, 38}));
}

TEST(IdleHint, TickerHintsTenSecondsAfterTheLastFindAndStopsAtTheEnd) {
  Level level;
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  // Three seconds are counted before the find. If the find didn't start the count anew, the first
  // hint would come 7 seconds after it and not 10.
  level.sim.RunFor(3);
  ASSERT_TRUE(level.sim.TapObject("quan1L"));
  const double found = level.sim.time();
  // Long enough for the hints at 10, 11 and 12 seconds, but not for a further round.
  level.sim.RunFor(12.5);
  auto hints = Level::Sounds("Sounds/star");
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_NEAR(hints[0].time - found, 10, 0.05);
  EXPECT_NEAR(hints[2].time - hints[0].time, 2, 0.05);
  auto* control = ControlOf(level);
  EXPECT_TRUE(control->HasPendingCall("TimeCountAdd"));
  ASSERT_TRUE(level.sim.TapObject("quan2L"));
  ASSERT_TRUE(level.sim.TapObject("quan3L"));
  // The last find itself cancels the ticker; no frame has to pass first.
  EXPECT_FALSE(control->HasPendingCall("TimeCountAdd"));
}

TEST(IdleHint, DownloadedLevelTicksFromItsBuildUntilItsEnd) {
  Level level;
  ASSERT_TRUE(level.sim.Start("level_Net1"));
  // Time before the build must not count: a ticker running since Start would hint about 5 seconds
  // after the build.
  level.sim.RunFor(5);
  auto* control = playtest::BuildNetLevel(level, playtest::kThreeDifferences);
  ASSERT_NE(control, nullptr);
  const double built = level.sim.time();
  // Ends between the first hint at 10 seconds and the second at 11, hence exactly one sound.
  level.sim.RunFor(10.5);
  auto hints = Level::Sounds("Sounds/star");
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_NEAR(hints[0].time - built, 10, 0.1);
  for (const char* m : {"quan1L", "quan2L", "quan3L"}) ASSERT_TRUE(level.sim.TapObject(m));
  level.sim.Step();
  EXPECT_FALSE(control->HasPendingCall("TimeCountAdd"));
}

TEST(Balloon, TwoQuickTapsPopItOnce) {
  Level level;
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  level.sim.RunFor(0.1);
  SceneObject* balloon = level.Obj("BalloonRed");
  ASSERT_TRUE(level.sim.TapObject("BalloonRed"));
  // The popped balloon is still there to be tapped, yet the second tap makes no sound.
  ASSERT_TRUE(level.sim.TapObject("BalloonRed"));
  EXPECT_EQ(Level::Sounds("Sounds/pop").size(), 1u);
  auto* sprite = balloon->Get<engine::AtlasSprite>();
  // The popped picture is looked up through the sprite's id in its atlas. This has to come before
  // the next wait, after which the object is gone and the pointers are no longer valid.
  EXPECT_EQ(sprite->atlasRef()->sprite(sprite->spriteId())->name, "balloonRed2");
  level.sim.RunFor(0.35);
  EXPECT_EQ(level.sim.Find("BalloonRed"), nullptr);
}

TEST(Props, SunPulsesBetweenItsScaleAndOneAndAHalf) {
  Level level;
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  SceneObject* sun = level.Obj("Xiaohu");
  // One second up and one second down: 1.5 at 1 second, 1.0 at 2, and halfway up again, 1.25, at
  // 2.5.
  level.sim.RunFor(1.0);
  EXPECT_NEAR(sun->transform().localScale().x, 1.5, 0.02);
  level.sim.RunFor(1.0);
  EXPECT_NEAR(sun->transform().localScale().x, 1.0, 0.02);
  level.sim.RunFor(0.5);
  EXPECT_NEAR(sun->transform().localScale().x, 1.25, 0.02);
}

// Btn gives no levelIdx and so shows the default, level102. Off has 15, which leads to level404.
TEST(LevelButton, DefaultOpensLevel102AndNoClickStopsIt) {
  testing_support::TempAssets assets;
  assets.Scene("Buttons", R"({ "objects": [
    { "name": "Main Camera", "position": [0, 0, -10], "components": [ { "type": "Camera", "isMain": true } ] },
    { "name": "Btn", "components": [ { "type": "LevelBtnControl" }, { "type": "BoxCollider", "size": [2, 2, 0] },
        { "type": "TapItem", "onDown": "", "onClick": "GoToLevel" } ] },
    { "name": "Off", "position": [4, 0, 0], "components": [ { "type": "LevelBtnControl", "levelIdx": 15 },
        { "type": "BoxCollider", "size": [2, 2, 0] }, { "type": "TapItem", "onDown": "", "onClick": "GoToLevel" } ] } ] })");
  Level level;
  ASSERT_TRUE(level.sim.Start("Buttons"));
  level.sim.Step();
  auto* off = level.Obj("Off")->Get<game::LevelBtnControl>();
  EXPECT_EQ(off->levelName, "level404");
  off->SetNoClick();
  EXPECT_FALSE(level.Obj("Off")->Get<engine::BoxCollider>()->enabled());
  // Taps the place in the world where Off stands, so that the disabled collider alone decides
  // whether the tap arrives.
  level.sim.TapWorld({4, 0, 0});
  EXPECT_FALSE(level.sim.log().ContainsSubstring("switch to level404"));
  // The same kind of tap works on the other button, which shows that the silence before came from
  // SetNoClick.
  ASSERT_TRUE(level.sim.TapObject("Btn"));
  EXPECT_EQ(level.Obj("Btn")->Get<game::LevelBtnControl>()->levelName, "level102");
  EXPECT_TRUE(level.sim.log().Contains("SceneSwitcher: switch to level102"));
}

struct BackCase {
  const char* scene;
  bool android;
  bool quits;
};

class BackKey : public testing::TestWithParam<BackCase> {};

TEST_P(BackKey, QuitsOnlyABuiltInLevelOnAndroid) {
  // The override is static, so it is set before the level exists and taken back at the end;
  // otherwise later tests would run on the wrong platform.
  engine::PlatformInfo::OverrideAndroid(GetParam().android);
  Level level;
  ASSERT_TRUE(level.sim.Start(GetParam().scene));
  level.sim.Step();
  level.sim.PressBack();
  EXPECT_EQ(level.sim.runtime().quitRequested(), GetParam().quits);
  engine::PlatformInfo::OverrideAndroid(std::nullopt);
}

// Each of the two false cases differs from the quitting one in a single point: the platform, or
// the downloaded level.
INSTANTIATE_TEST_SUITE_P(Platforms, BackKey,
                         testing::Values(BackCase{"levelA_1", true, true}, BackCase{"levelA_1", false, false},
                                         BackCase{"level_Net1", true, false}));

TEST(BackButton, LeavesForTheLevelMap) {
  for (const char* scene : {"levelA_1", "level_Net1"}) {
    Level level;
    ASSERT_TRUE(level.sim.Start(scene));
    level.sim.Step();
    ASSERT_TRUE(level.sim.TapObject("BtnBack"));
    EXPECT_TRUE(level.sim.log().Contains("SceneSwitcher: switch to Level_Map")) << scene;
    // Checked while the switch is still under way.
    EXPECT_EQ(engine::SceneSwitcher::Get().runningTarget(), "Level_Map");
    // Gives the switch time to finish before this level goes and the next one starts.
    level.sim.RunFor(1.5);
  }
}

}  // namespace
