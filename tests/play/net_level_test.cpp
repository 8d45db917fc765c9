/*
 * Covers what is particular to downloaded levels, with built-in ones beside them where the two
 * differ. Most tests start level_Net1, run one frame, and have BuildNetLevel lay out differences
 * as a finished download would; then they tap, or call the controller directly. Tables of cases
 * cover the star strip, the progress written at a level's end and the start prompt. Global
 * variables carry the group, level and page into a scene, so they are set before it starts. Some
 * tests copy a scene under another name, to show that the name alone changes the behaviour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <ostream>

#include "engine/render/atlas_sprite.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/play/game_control.h"
#include "game/play/level_steps.h"
#include "game/services/game_utility.h"
#include "tests/play/play_fixture.h"

namespace {

using game::GlobalVariable;
using playtest::Level;

TEST(NetLevel, FiveSlotsThreeDifferencesShowTheLastThree) {
  Level level;
  ASSERT_TRUE(level.sim.Start("level_Net1"));
  level.sim.Step();
  auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
  ASSERT_NE(control, nullptr);
  control->starInitObjects.resize(5);
  // Copied before the build, so the checks below can compare all five slots with what the build
  // made of them.
  auto slots = control->starInitObjects;
  ASSERT_NE(playtest::BuildNetLevel(level, playtest::kThreeDifferences), nullptr);
  // Five slots less three differences leaves two to hide, so slots 0 and 1 go dark and 2 to 4
  // stay.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(slots[i]->active(), i >= 2) << "slot " << i;
  ASSERT_EQ(control->starsPos.size(), 3u);
  // The list of star targets starts at the first shown slot: its entry 0 is slot 2.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(control->starsPos[k].get(), slots[2 + k].get());
  ASSERT_TRUE(level.sim.TapObject("quan2R"));
  level.sim.RunFor(0.6);
  auto* star = level.Obj("quan2R")->Get<game::BicButtonForNet>()->starObj.get();
  // quan2R is the first find, so its star goes to the first shown slot, whatever its group number.
  EXPECT_NEAR(star->transform().position().x, slots[2]->transform().position().x, 1e-3);
  EXPECT_NE(level.sim.Find("sparkle copy"), nullptr) << "the sparkle where the star lands";
}

// A level group and a number of differences, with the strip sprite that the two together must
// select.
struct StripCase {
  GlobalVariable::GameLevel group;
  int needCount;
  const char* sprite;
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << static_cast<int>(c.group) << "/" << c.needCount; }

class TallyStrip : public testing::TestWithParam<StripCase> {};

TEST_P(TallyStrip, FollowsGroupAndCount) {
  GlobalVariable::gameLevel = GetParam().group;
  Level level;
  ASSERT_TRUE(level.sim.Start("level_Net1"));
  level.sim.Step();
  // Takes the first needCount of the three ready differences, so a case may ask for no more than
  // three.
  std::vector<playtest::NetDifference> diffs(playtest::kThreeDifferences.begin(),
                                             playtest::kThreeDifferences.begin() + GetParam().needCount);
  ASSERT_NE(playtest::BuildNetLevel(level, diffs), nullptr);
  auto* strip = level.Obj("StarBar")->Get<engine::AtlasSprite>();
  EXPECT_EQ(strip->atlasRef()->sprite(strip->spriteId())->name, GetParam().sprite);
  // 112 / 128 is 0.875, the same in all cases: the strip grows sideways only.
  EXPECT_NEAR(strip->size.y, 112.0f / 128, 1e-4) << "one tile high";
  auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
  const float first = control->starsPos.front()->transform().position().x;
  const float last = control->starsPos.back()->transform().position().x;
  const float centre = strip->sceneObject()->transform().position().x;
  EXPECT_NEAR(centre, (first + last) / 2, 1e-4) << "under the shown slots";
  // The strip reaches past the outer slots by 1.35 in all. With one difference the first and last
  // slot are the same, so the width is 1.35 itself.
  EXPECT_NEAR(strip->size.x, last - first + 1.35f, 1e-4);
}

// Lv1 appears twice because there the sprite changes with the count: one difference and three give
// different strips.
INSTANTIATE_TEST_SUITE_P(Groups, TallyStrip,
                         testing::Values(StripCase{GlobalVariable::GameLevel::Lv1, 1, "level100-bgx"},
                                         StripCase{GlobalVariable::GameLevel::Lv1, 3, "level200-bgx"},
                                         StripCase{GlobalVariable::GameLevel::Lv2, 3, "level300-bgx"},
                                         StripCase{GlobalVariable::GameLevel::Lv3, 2, "level400-bgx"}));

// The end of a level and the progress it writes.
struct EndCase {
  const char* name;
  bool downloaded;
  int level;
  // How many levels the group has; a level with this number is the last and has no next one to
  // open.
  int groupCount;
  const char* opened;  // nullptr: nothing written
  // The map page afterwards; every case starts from page 1.
  int pageAfter;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class LevelEnd : public testing::TestWithParam<EndCase> {};

// Calls ShowAwardObject directly instead of finding the differences, since that step both shows
// the award and writes the progress. The level id, group size and page are read from globals, so
// each case sets them first.
TEST_P(LevelEnd, OpensTheNextLevelAndTurnsThePage) {
  const EndCase& c = GetParam();
  GlobalVariable::current_levelId = c.level;
  GlobalVariable::Lv1_Count = c.groupCount;
  GlobalVariable::levelMap_current_page = 1;
  Level level;
  ASSERT_TRUE(level.sim.Start(c.downloaded ? "level_Net1" : "levelA_1"));
  level.sim.Step();
  engine::SceneObject* award = nullptr;
  if (c.downloaded) {
    auto* control = playtest::BuildNetLevel(level, playtest::kThreeDifferences);
    control->ShowAwardObject();
    award = control->awardObject.get();
  } else {
    auto* control = level.Obj("GameControl")->Get<game::GameControl>();
    control->ShowAwardObject();
    award = control->awardObject.get();
  }
  ASSERT_NE(award, nullptr);
  EXPECT_TRUE(award->active());
  auto& gm = game::GameManager::Instance();
  // For level 16 this is the key Lv1_17, which must read 1 if the level was opened and 0 if the
  // group ended.
  const std::string next = GlobalVariable::LevelKey(GlobalVariable::GameLevel::Lv1, c.level + 1);
  EXPECT_EQ(gm.GetLevelBeign(next), c.opened ? 1 : 0);
  if (c.opened) {
    EXPECT_EQ(next, c.opened);
  }
  // The log must say so exactly when there was no next level to open.
  EXPECT_EQ(level.sim.log().Contains("nothing"), c.opened == nullptr);
  EXPECT_EQ(GlobalVariable::levelMap_current_page, c.pageAfter);
}

// Downloaded levels 16 and 32 both go from page 1 to page 2, so the page moves on by one and is
// not worked out from the level number. Level 15 leaves it, as does level 16 when it ends its
// group, and a built-in level 16 does too.
INSTANTIATE_TEST_SUITE_P(Cases, LevelEnd,
                         testing::Values(EndCase{"Downloaded16", true, 16, 24, "Lv1_17", 2},
                                         EndCase{"Downloaded15", true, 15, 24, "Lv1_16", 1},
                                         EndCase{"Downloaded32", true, 32, 40, "Lv1_33", 2},
                                         EndCase{"DownloadedLastOfGroup", true, 16, 16, nullptr, 1},
                                         EndCase{"BuiltIn16KeepsThePage", false, 16, 24, "Lv1_17", 1},
                                         EndCase{"BuiltInLastOfGroup", false, 4, 4, nullptr, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Scenes where taps must do nothing, and where the start prompt plays.
TEST(NetLevel, TapsAreIgnoredInTheEditorSceneOnlyForDownloadedMarks) {
  // Declared before the level, so it is destroyed after it and the copied scene outlasts the level
  // that uses it.
  playtest::AssetRoot root;
  root.CopyScene("level_Net1", "Level_Editor");
  Level level;
  ASSERT_TRUE(level.sim.Start("Level_Editor"));
  level.sim.Step();
  auto* control = playtest::BuildNetLevel(level, playtest::kThreeDifferences);
  level.sim.RunFor(0.1);
  // True here means that the press was delivered, not that it counted: the checks below show that
  // nothing came of it.
  ASSERT_TRUE(level.sim.TapObject("quan1L"));
  level.sim.TapWorld({-3.4f, -2.9f, 0});
  EXPECT_EQ(control->count, 0);
  EXPECT_FLOAT_EQ(level.Alpha("quan1R"), 0);
  EXPECT_TRUE(Level::Sounds("Sounds/found").empty());
  EXPECT_TRUE(Level::Sounds("Sounds/wrong").empty());
}

// The counterpart of the test above: under the same scene name a built-in mark still counts.
TEST(BuiltInLevel, TapsCountInTheEditorScene) {
  playtest::AssetRoot root;
  root.CopyScene("levelA_1", "Level_Editor");
  Level level;
  ASSERT_TRUE(level.sim.Start("Level_Editor"));
  level.sim.RunFor(0.1);
  ASSERT_TRUE(level.sim.TapObject("quan1L"));
  EXPECT_EQ(level.Obj("GameControl")->Get<game::GameControl>()->count, 1);
}

// A scene to start and whether it must play the prompt. The scene's name is also the test's
// suffix.
struct PromptCase {
  const char* scene;
  const char* copyOf;  // the scene is a copy of this one
  bool downloaded;
  bool prompt;
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.scene; }

class StartPrompt : public testing::TestWithParam<PromptCase> {};

TEST_P(StartPrompt, PlaysOneAndAHalfSecondsAfterTheLevelStarts) {
  const PromptCase& c = GetParam();
  playtest::AssetRoot root;
  if (c.copyOf) root.CopyScene(c.copyOf, c.scene);
  Level level;
  ASSERT_TRUE(level.sim.Start(c.scene));
  level.sim.RunFor(1.0);
  const double built = level.sim.time();
  if (c.downloaded) {
    ASSERT_NE(playtest::BuildNetLevel(level, playtest::kThreeDifferences), nullptr);
  }
  level.sim.RunFor(2.0);
  auto prompts = Level::Sounds("Sounds/MA/gameStart");
  ASSERT_EQ(prompts.size(), c.prompt ? 1u : 0u);
  if (c.prompt) {
    EXPECT_NEAR(prompts[0].time, c.downloaded ? built + 1.5 : 1.5, 0.05);
  }
}

// levelA_5 is a copy of levelA_1 and yet must stay silent, so the prompt depends on the scene's
// name and not on its content.
INSTANTIATE_TEST_SUITE_P(Scenes, StartPrompt,
                         testing::Values(PromptCase{"levelA_1", nullptr, false, true},
                                         PromptCase{"levelA_4", nullptr, false, true},
                                         PromptCase{"levelA_5", "levelA_1", false, false},
                                         PromptCase{"level_Net1", nullptr, true, true}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(NetLevel, HintSkipsAMarkTheLayoutLacked) {
  Level level;
  ASSERT_TRUE(level.sim.Start("level_Net1"));
  level.sim.Step();
  auto* control = playtest::BuildNetLevel(level, playtest::kThreeDifferences);
  ASSERT_NE(control, nullptr);
  // Empties the controller's reference to the first right mark while the object stays in the
  // scene. The hint must pass over the empty entry and go to group 2.
  control->quanRight[0].Reset();
  level.sim.RunFor(0.1);
  ASSERT_TRUE(level.sim.TapObject("BtnHint"));
  engine::SceneObject* sparkle = level.sim.Find("sparkle copy");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_NEAR(sparkle->transform().position().x, level.Obj("quan2R")->transform().position().x, 1e-4);
}

TEST(NetLevel, WrongTapWithoutCameraStillSoundsButShowsNoCross) {
  Level level;
  ASSERT_TRUE(level.sim.Start("level_Net1"));
  level.sim.Step();
  // The last argument leaves the level without a camera. The sound and the cross are separate
  // steps: the sound still plays, while the cross is given up with a line in the log.
  ASSERT_NE(playtest::BuildNetLevel(level, playtest::kThreeDifferences, false), nullptr);
  level.sim.RunFor(0.1);
  level.sim.TapWorld({-3.4f, -2.9f, 0});
  EXPECT_EQ(Level::Sounds("Sounds/wrong").size(), 1u);
  EXPECT_TRUE(level.sim.log().Contains("not find camera"));
  EXPECT_EQ(level.sim.Find("errorIcon copy"), nullptr);
}

}  // namespace

namespace {

TEST(NetLevel, ScreenshotsOfTheLoadingDisplayAndABuiltLevel) {
  Level level(true);
  ASSERT_TRUE(level.sim.Start("level_Net1"));
  level.sim.Step();
  const std::filesystem::path dir = TS_ARTIFACT_DIR;
  std::filesystem::create_directories(dir);
  // What the loader does while a bundle downloads: the display, a bar and its percentage.
  engine::SceneObject* loading = playtest::FindAny("NetLoading");
  ASSERT_NE(loading, nullptr);
  loading->SetActive(true);
  // Shows 0.456 of the bar's width; the text beside it gives the same progress rounded to 46%.
  level.Obj("LoadingBlock")->Get<engine::AtlasClippedSprite>()->SetClipRect({0, 0, 0.456f, 1});
  game::GameUtility::changeAtlasText(level.Obj("LoadingText"), "46%");
  level.sim.Step();
  const std::string shot = (dir / "level_Net1_loading.png").string();
  ASSERT_TRUE(level.sim.Screenshot(shot).ok());
  std::cout << "screenshot: " << shot << "\n";
  // Hidden again before the build, so that it does not cover the level in the second picture.
  loading->SetActive(false);
  ASSERT_NE(playtest::BuildNetLevel(level, playtest::kThreeDifferences), nullptr);
  level.sim.RunFor(0.1);
  ASSERT_TRUE(level.sim.TapObject("quan1L"));
  // Longer than the star's flight of about 0.6 s, so the picture shows it resting in its slot.
  level.sim.RunFor(1.0);
  const std::string built = (dir / "level_Net1_one_find.png").string();
  ASSERT_TRUE(level.sim.Screenshot(built).ok());
  std::cout << "screenshot: " << built << "\n";
}

}  // namespace
