// Memory through a journey of the real scenes, drawn as the program draws
// them: what one screen decodes goes with it, so the process does not grow
// from level to level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/settings.h"
#include "engine/render/atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/play/award_objects_control.h"
#include "game/play/game_control.h"
#include "game/services/game_utility.h"
#include "tests/play/play_fixture.h"
#include "tests/support/process_memory.h"

namespace {

using testsupport::ResetPeak;
using testsupport::StatusKb;
constexpr bool kSizeMeansHeld = !testsupport::kUnderSanitizer;

struct Journey {
  playtest::Level level{true};
  void Visit(const std::string& scene, double seconds) {
    ASSERT_TRUE(level.sim.Start(scene)) << scene;
    level.sim.RunFor(seconds);
  }
};

TEST(Memory, TenMoreLevelsAfterTheFirstDoNotGrowTheProcess) {
  Journey j;
  engine::SceneObject* item = engine::SceneObject::Create("AppConfigDataItem");
  item->Add<game::LoadAppConfig>()->levelsInitData = *engine::Resources::ReadText("levelsInitData_3");
  engine::SceneObject::KeepAcrossScenes(item);
  game::GlobalVariable::gameLevel = game::GlobalVariable::GameLevel::Lv1;
  game::GlobalVariable::levelMap_current_page = 1;
  // The test program holds more than the game (every test's code and data):
  // the journey is measured from what the process held before it.
  const long before = StatusKb("VmRSS");
  ASSERT_TRUE(ResetPeak());

  j.Visit("Home", 2);
  j.Visit("Level_Map", 2);
  j.Visit("levelA_1", 4);
  j.Visit("Setting", 1);
  j.Visit("Level_Map", 1);
  const char* levels[] = {"levelA_2", "levelA_3", "levelA_4", "levelA_1"};
  // The pages kept across a switch (render.keepPagesMiB) are a level's from
  // the first of these on: the ten after it must not add to them.
  long afterFirst = 0;
  for (int i = 0; i < 11; ++i) {
    j.Visit(levels[i % 4], 3);
    j.Visit("Level_Map", 1);
    if (i == 0) afterFirst = StatusKb("VmRSS");
  }
  const long afterTen = StatusKb("VmRSS");
  const long peak = StatusKb("VmHWM");
  ASSERT_GT(afterFirst, 0);
  // Nothing of the levels survives them: what is decoded is what the map shows.
  const auto census = engine::Texture::Count();
  EXPECT_LT(census.bytes, 24u << 20) << census.decoded << " of " << census.textures << " textures decoded";
  RecordProperty("peak_kB", static_cast<int>(peak));
  RecordProperty("growth_kB", static_cast<int>(afterTen - afterFirst));
  // The peak itself is a figure of the program, not of this test process:
  // tests/bench measures it against the bare SDL program.
  RecordProperty("journey_peak_above_start_kB", static_cast<int>(peak - before));
  // A level's pictures are several MiB decoded, so ten levels holding anything
  // of theirs pass 4 MiB; below that the allocator's arenas wander by a few
  // hundred kB from run to run.
  if (kSizeMeansHeld) {
    EXPECT_LE(afterTen - afterFirst, 4 * 1024)
        << "RSS after the first level " << afterFirst << " kB, after ten more " << afterTen << " kB";
  }
}

// The home screen decodes its own background and nothing of the other screens'.
TEST(Memory, AScreenDecodesOnlyThePagesItShows) {
  playtest::Level level(true);
  ASSERT_TRUE(level.sim.Start("Home"));
  level.sim.Step(2);
  std::string error;
  auto bg = engine::Atlas::Load("bg", nullptr);
  ASSERT_TRUE(bg.ok()) << bg.error();
  const auto& atlas = **bg;
  ASSERT_GE(atlas.pages().size(), 4u) << "one background a page";
  const int home = atlas.FindSprite("bgHome"), map = atlas.FindSprite("bgMap");
  ASSERT_GE(home, 0);
  ASSERT_GE(map, 0);
  EXPECT_NE(atlas.textureOf(home), atlas.textureOf(map));
  EXPECT_TRUE(atlas.textureOf(home)->decodedOrPieces());
  EXPECT_FALSE(atlas.textureOf(map)->decodedOrPieces())
      << "the map's background was decoded on the home screen";

  // The atlas stays (the map uses it too), the home page's pixels and pieces
  // go with the home screen when no page is kept for a screen to come.
  engine::Settings::Get().Set("render.keepPagesMiB", "0");
  ASSERT_TRUE(level.sim.Start("Level_Map"));
  level.sim.Step(2);
  EXPECT_FALSE(atlas.textureOf(home)->decodedOrPieces()) << "the home background outlived the home screen";
  EXPECT_TRUE(atlas.textureOf(map)->decodedOrPieces());
}

// Back on a screen just left, its pages are drawn as they were kept, without
// a decode; within the budget only: a page beyond it goes with its screen.
TEST(Memory, APageKeptAcrossASwitchIsNotDecodedAgain) {
  const struct {
    const char* budgetMiB;  // null: the default
    bool kept;
  } cases[] = {{nullptr, true}, {"0", false}, {"1", false}, {"64", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budgetMiB ? c.budgetMiB : "default");
    playtest::Level level(true);
    if (c.budgetMiB) engine::Settings::Get().Set("render.keepPagesMiB", c.budgetMiB);
    ASSERT_TRUE(level.sim.Start("Home"));
    level.sim.Step(2);
    auto bg = engine::Atlas::Load("bg", nullptr);
    ASSERT_TRUE(bg.ok()) << bg.error();
    engine::Texture* home = (*bg)->textureOf((*bg)->FindSprite("bgHome")).get();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->decodedOrPieces());
    // The home background is more than 1 MiB: beyond that budget.
    ASSERT_GT(home->bytesHeld(), size_t{1} << 20);
    const unsigned decodes = home->decodes();

    ASSERT_TRUE(level.sim.Start("Level_Map"));
    level.sim.Step(2);
    EXPECT_EQ(home->kept(), c.kept);
    EXPECT_EQ(home->decodedOrPieces(), c.kept);
    if (c.kept) {
      EXPECT_LE(home->bytesHeld(), engine::SpriteRenderer::KeptPagesBudget());
    }

    const unsigned long long all = engine::Texture::DecodeCount().all;
    ASSERT_TRUE(level.sim.Start("Home"));
    level.sim.Step(2);
    EXPECT_FALSE(home->kept()) << "drawn again, it is the home screen's own";
    EXPECT_EQ(home->decodes(), decodes + (c.kept ? 0 : 1));
    if (c.kept) {
      EXPECT_EQ(engine::Texture::DecodeCount().all, all) << "the home screen came back with a decode";
    }
  }
}

// The fade to a level is the level's time to decode its background: the page
// is decoded while the map still shows, within the budget for it (none: the
// level's first frame decodes it).
TEST(Memory, TheNextScenesPagesAreDecodedDuringTheFadeWithinTheirBudget) {
  for (const char* mib : {"8", "0"}) {
    SCOPED_TRACE(mib);
    playtest::Level level(true);
    engine::Settings::Get().Set("render.aheadMiB", mib);
    ASSERT_TRUE(level.sim.Start("Level_Map"));
    level.sim.Step(2);
    auto bg = engine::Atlas::Load("bg", nullptr);
    ASSERT_TRUE(bg.ok()) << bg.error();
    const engine::TextureRef page = (*bg)->textureOf((*bg)->FindSprite("bgLevel"));
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->decodedOrPieces()) << "the map draws another background";
    game::GameUtility::GoToSceneName("level_Net1");
    level.sim.Step();
    ASSERT_EQ(level.sim.currentScene(), "Level_Map");
    const bool ahead = std::string(mib) != "0";
    EXPECT_EQ(page->decoded(), ahead);
    ASSERT_TRUE(level.sim.RunUntil([&] { return level.sim.currentScene() == "level_Net1"; }, 2));
    // Drawn, whole or as the pieces the screen shows of it.
    EXPECT_TRUE(page->decodedOrPieces());
  }
}

// From one level to the next, the old level's pictures are gone before the
// new ones are decoded: what the two levels share stays, the rest of the old
// one goes first. Held together, the peak would be all the first level held
// plus the second level's pictures decoded whole.
TEST(Memory, ASceneSwitchNeverHoldsBothScenesPictures) {
  playtest::Level level(true);
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  level.sim.RunFor(1);
  size_t old = 0;
  for (const char* side : {"Left", "Right"}) {
    engine::SceneObject* o = level.sim.Find(side);
    auto* s = o ? o->Get<engine::AtlasSprite>() : nullptr;
    ASSERT_TRUE(s && s->textureRef()) << side;
    old += s->textureRef()->bytesHeld();
  }
  ASSERT_GT(old, 0u) << "the first level's pictures hold their pixels, whole or in pieces";
  const size_t before = engine::Texture::Count().bytes;
  const size_t newPictures = 2 * size_t{832} * 672 * 4;
  engine::Texture::ResetPeak();
  ASSERT_TRUE(level.sim.Start("levelA_2"));
  level.sim.RunFor(1);
  const size_t peak = engine::Texture::Count().peakBytes;
  EXPECT_LT(peak, before + newPictures)
      << "the switch held " << peak << " bytes of pixels at once; the first level " << before
      << ", of it its pictures " << old;
}

// A level decodes, while it plays, the award page of the character it will
// show and no other: each character is a page of its own.
TEST(Memory, TheAwardIsDecodedWhileTheLevelPlays) {
  using Role = game::AwardObjectsControl::RoleType;
  const struct {
    Role role;
    const char* clip;
    const char* first;
  } cases[] = {{Role::Cat, "Cat", "cat_0"}, {Role::Bear, "Bear", "bear_0"}, {Role::Pig, "Pig", "pig_0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    playtest::Level level(true);
    ASSERT_TRUE(level.sim.Start("levelA_1"));
    auto* control = engine::SceneObject::FindInScene<game::GameControl>();
    ASSERT_NE(control, nullptr);
    engine::SceneObject* awardObject = control->awardObject.get();
    ASSERT_NE(awardObject, nullptr);
    auto* award = awardObject->Get<game::AwardObjectsControl>();
    ASSERT_NE(award, nullptr);
    award->roleType = c.role;
    level.sim.RunFor(3);
    auto atlas = engine::Atlas::Load("award", nullptr);
    ASSERT_TRUE(atlas.ok()) << atlas.error();
    ASSERT_EQ((*atlas)->pages().size(), 3u) << "one page a character";
    const engine::Texture* shown = (*atlas)->textureOf((*atlas)->FindSprite(c.first)).get();
    ASSERT_NE(shown, nullptr);
    for (const auto& page : (*atlas)->pages()) {
      if (page.get() == shown)
        EXPECT_TRUE(page->decoded()) << "the award would wait for its decode at the last find";
      else
        EXPECT_FALSE(page->decoded()) << "another character's page was decoded";
    }
    // The award plays that character from the page already decoded.
    awardObject->SetActive(true);
    level.sim.RunFor(0.5);
    ASSERT_TRUE(award->anim.get());
    EXPECT_EQ(award->anim->clipName, c.clip);
    auto* sprite = award->anim->Get<engine::AtlasSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ((*atlas)->textureOf(sprite->spriteId()).get(), shown);
    size_t decodedPages = 0;
    for (const auto& page : (*atlas)->pages()) decodedPages += page->decoded() ? 1 : 0;
    EXPECT_EQ(decodedPages, 1u);
  }
}

}  // namespace
