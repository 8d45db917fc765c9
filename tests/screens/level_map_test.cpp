/*
 * Checks the level map against small level lists made up as JSON, so that page counts and button
 * numbers are known exactly. A test installs a list, makes the simulation, stores which levels are
 * begun, opens the map and then taps. Results are read from the LevelMapControl in the scene, from
 * the GlobalVariable fields it keeps in step, from the stored preferences and from the log lines
 * the map writes. The begun levels have to be stored before the map opens, since it builds its
 * buttons from them.
 */
#include "game/screens/level_map.h"

#include <gtest/gtest.h>

#include "engine/audio/sound_log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/text_mesh.h"
#include "game/core/global_variable.h"
#include "tests/screens/screens_fixture.h"

namespace screens_test {

// Builds the JSON object of one group, with levels numbered from 1 to n. The level numbered
// netLevel gets a url and the others an empty one, so Group("lvB_", 8, 4) gives eight levels with
// a url on lvB_4 alone. A netLevel outside 1 to n leaves them all empty.
std::string Group(const std::string& prefix, int n, int netLevel) {
  std::string s = "{";
  for (int i = 1; i <= n; ++i) {
    // The comma goes before each entry but the first, which keeps the JSON valid; an n of 0 gives
    // "{}".
    if (i > 1) s += ",";
    s += "\"" + prefix + std::to_string(i) + "\":{\"url\":\"" +
         (i == netLevel ? std::string("127.0.0.1:9/levels/") + prefix + std::to_string(i) : std::string()) +
         "\",\"Ver\":1,\"CRC\":0}";
  }
  return s + "}";
}

// Pastes the three groups in unchecked, so each must be a complete JSON value.
std::string List(const std::string& lv1, const std::string& lv2, const std::string& lv3) {
  return R"({"Ver":3,"web_prex":"http","web_app":"x/","Lv1":)" + lv1 + R"(,"Lv2":)" + lv2 + R"(,"Lv3":)" +
         lv3 + "}";
}

namespace {

using GV = game::GlobalVariable;

// Gives null while no LevelMap object exists, so a test can poll it during a scene switch.
game::LevelMapControl* Map(engine::Simulation& sim) {
  engine::SceneObject* o = sim.Find("LevelMap");
  return o ? o->Get<game::LevelMapControl>() : nullptr;
}

// Marks the levels as begun with both ends included; a from above to writes nothing.
void Begin(const std::string& group, int from, int to) {
  for (int n = from; n <= to; ++n)
    engine::PrefsStore::Get().SetInt("level_begin_" + group + "_" + std::to_string(n), 1);
}

class LevelMapTest : public ScreensTest {};

// The page count is levels / 16 rounded up: 16 gives 1, 17 gives 2 and 33 gives 3.
struct PagingCase {
  int levels;
  int pages;
  int secondPageButtons;  // after one tap on next
};

class LevelMapPaging : public LevelMapTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(LevelMapPaging, SixteenToAPageAndTheRestOnTheLast) {
  const PagingCase c = GetParam();
  UseLevelList(List(Group("lvA_", c.levels)));
  auto sim = MakeSim();
  OpenMap(*sim, GV::GameLevel::Lv1);
  game::LevelMapControl* map = Map(*sim);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->levelCount, c.levels);
  EXPECT_EQ(GV::Lv1_Count, c.levels);
  EXPECT_EQ(map->page_count, c.pages);
  EXPECT_EQ(GV::levelMap_page_count, c.pages);
  EXPECT_EQ(static_cast<int>(map->current_Btns.size()), std::min(c.levels, 16));
  EXPECT_NE(sim->Find("btn16"), nullptr);

  ASSERT_TRUE(sim->TapObject("btnNext"));
  sim->RunFor(0.35);
  // Next stops at the last page, so with 16 levels the tap leaves the map on page 1 with its 16
  // buttons.
  EXPECT_EQ(map->current_page, std::min(2, c.pages));
  EXPECT_EQ(static_cast<int>(map->current_Btns.size()), c.secondPageButtons);
  // With 33 levels the tap lands on page 2 of 3 and logs aaa; with 17 it lands on the last page
  // and logs bbb.
  if (c.pages > 2) {
    EXPECT_TRUE(sim->log().Contains("aaa"));
  }
  // Places start again on each page, so button 17 must stand on the first marker, where button 1
  // stood before, and button 1 must be gone.
  if (c.pages == 2) {
    engine::SceneObject* b17 = sim->Find("btn17");
    ASSERT_NE(b17, nullptr);
    const engine::Vec3 marker = sim->Find("Markers")->GetChild(0)->transform().position();
    EXPECT_FLOAT_EQ(b17->transform().position().x, marker.x);
    EXPECT_FLOAT_EQ(b17->transform().position().y, marker.y);
    EXPECT_EQ(sim->Find("btn1"), nullptr);
    EXPECT_TRUE(sim->log().Contains("bbb"));
    EXPECT_EQ(GV::levelMap_current_page, 2);
  }
}

// The cases sit on the page borders: one full page, one level over it, and one level over two full
// pages.
INSTANTIATE_TEST_SUITE_P(Counts, LevelMapPaging,
                         ::testing::Values(PagingCase{16, 1, 16}, PagingCase{17, 2, 1},
                                           PagingCase{33, 3, 16}),
                         [](const auto& info) { return std::to_string(info.param.levels) + "Levels"; });

// With nothing begun, opening the map has to store the flag of level 1 itself; otherwise a new
// player would find each button locked.
TEST_F(LevelMapTest, FirstVisitMarksLevelOne) {
  UseLevelList(List(Group("lvA_", 5)));
  auto sim = MakeSim();
  OpenMap(*sim, GV::GameLevel::Lv1);
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("level_begin_Lv1_1", 0), 1);
  EXPECT_TRUE(sim->log().Contains("SearchLevelBegin1"));
  EXPECT_TRUE(sim->log().Contains("btnName:btn1"));
  EXPECT_EQ(SpriteOf(*sim, "btn1"), "lowbtn01");
  for (int n = 2; n <= 5; ++n) EXPECT_EQ(SpriteOf(*sim, "btn" + std::to_string(n)), "lockBtn");
  bool sparkle = false;
  // The log also holds sounds from before the map opened, so the whole of it is searched and not
  // just the last entry.
  for (const auto& e : engine::SoundLog::Entries()) sparkle = sparkle || e.path == "Sounds/sparkle";
  EXPECT_TRUE(sparkle);
  // The number is drawn by the button's first child, so the order of the children matters here.
  auto* number = sim->Find("btn3")->GetChild(0)->Get<engine::TextMesh>();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text, "3");
}

TEST_F(LevelMapTest, BegunLevelsOpenAndOthersIgnoreTaps) {
  UseLevelList(List(Group("lvA_", 3), Group("lvB_", 8, 4)));
  auto sim = MakeSim();
  Begin("Lv2", 1, 5);
  OpenMap(*sim, GV::GameLevel::Lv2);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(SpriteOf(*sim, "btn" + std::to_string(n)), "midbtn01");
  EXPECT_EQ(SpriteOf(*sim, "btn6"), "lockBtn");
  EXPECT_TRUE(sim->log().Contains("SearchLevelBegin2"));
  EXPECT_TRUE(sim->log().Contains("btnName:btn5"));
  // The marker goes to the last begun level alone, here 5, and not to each open one.
  EXPECT_FALSE(sim->log().Contains("btnName:btn1"));

  // A locked level shakes a little and answers with a soft sound, nothing else.
  const size_t sounds = engine::SoundLog::Entries().size();
  const size_t clicks = ButtonClicks();
  ASSERT_TRUE(sim->TapObject("btn6"));
  // Three frames are enough to catch the wiggle under way; the check after 0.6 s then sees it back
  // at zero.
  sim->Step(3);
  // A refused tap must leave this guard down, or the tap on btn3 further on would be swallowed.
  EXPECT_FALSE(GV::mapOfButtonHasClick);
  EXPECT_FALSE(engine::SceneSwitcher::Get().busy());
  EXPECT_EQ(ButtonClicks(), clicks);
  ASSERT_EQ(engine::SoundLog::Entries().size(), sounds + 1);
  EXPECT_EQ(engine::SoundLog::Entries().back().path, "Sounds/pop");
  EXPECT_NE(sim->Find("btn6")->transform().localRotation().z, 0.0f) << "no wiggle";
  sim->RunFor(0.6);
  EXPECT_FLOAT_EQ(sim->Find("btn6")->transform().localRotation().z, 0.0f) << "the wiggle ends where it began";
  EXPECT_EQ(sim->currentScene(), "Level_Map");
  EXPECT_EQ(SpriteOf(*sim, "btn6"), "lockBtn");

  // A marker value: opening a level without a url must leave the name alone. Only the switch
  // target and the id tell which level was chosen.
  GV::current_levelName = "before";
  ASSERT_TRUE(sim->TapObject("btn3"));
  sim->Step(1);
  EXPECT_EQ(SpriteOf(*sim, "btn3"), "midbtn02");
  EXPECT_EQ(GV::current_levelId, 3);
  EXPECT_EQ(engine::SceneSwitcher::Get().runningTarget(), "lvB_3");
  EXPECT_EQ(GV::current_levelName, "before");
  // A second tap on another level, on back or on settings changes nothing:
  // the guard stops it before its click, its look and its switch.
  const size_t afterFirst = ButtonClicks();
  for (const char* other : {"btn2", "btnBack", "btnSettings"}) {
    ASSERT_TRUE(sim->TapObject(other));
    sim->Step(1);
    EXPECT_EQ(engine::SceneSwitcher::Get().runningTarget(), "lvB_3") << other;
    EXPECT_EQ(ButtonClicks(), afterFirst) << other;
    EXPECT_EQ(RefusedSwitches(*sim), 0u) << other;
  }
  EXPECT_EQ(SpriteOf(*sim, "btn2"), "midbtn01");
  EXPECT_EQ(GV::current_levelId, 3);
}

TEST_F(LevelMapTest, DownloadedLevelGoesThroughTheNetScene) {
  // Shipped, so the map has no reason to ask the server first.
  assets.Write("streaming/lvb_4.1", "shipped");
  // The shipped file's name is the level's name in lower case, followed by the Ver of 1 that Group
  // writes.
  UseLevelList(List(Group("lvA_", 3), Group("lvB_", 8, 4)));
  auto sim = MakeSim();
  Begin("Lv2", 1, 5);
  OpenMap(*sim, GV::GameLevel::Lv2);
  ASSERT_TRUE(sim->TapObject("btn4"));
  sim->Step(1);
  // A level with a url opens in the shared scene level_Net1, so the name has to be stored for that
  // scene to know which level is meant.
  EXPECT_EQ(GV::current_levelName, "lvB_4");
  EXPECT_EQ(GV::current_levelId, 4);
  EXPECT_EQ(engine::SceneSwitcher::Get().runningTarget(), "level_Net1");
}

// With 18 of 20 levels begun the marker belongs to btn18, which is on page 2, while the map opens
// on page 1.
TEST_F(LevelMapTest, MarkerOnAnotherPageShowsNothingButStillBlocksPaging) {
  UseLevelList(List(Group("lvA_", 20)));
  auto sim = MakeSim();
  Begin("Lv1", 1, 18);
  BootToHome(*sim);
  GV::gameLevel = GV::GameLevel::Lv1;
  game::GameUtility::GoToSceneName("Level_Map");
  // Polls for the first moment at which buttons exist, because the block on paging has to be seen
  // before it ends. The null test must come first, as there is no map until the scene is loaded.
  ASSERT_TRUE(sim->RunUntil([&] { return Map(*sim) != nullptr && !Map(*sim)->current_Btns.empty(); }, 3));
  game::LevelMapControl* map = Map(*sim);
  EXPECT_FALSE(map->canNextClick);
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  sim->RunFor(0.35);
  EXPECT_TRUE(map->canNextClick);
  EXPECT_FALSE(sim->log().ContainsSubstring("btnName:"));
  EXPECT_EQ(sim->Find("BegunParticle copy"), nullptr);

  // Paging rebuilds at once and blocks the page buttons for 0.3 s.
  ASSERT_TRUE(sim->TapObject("btnNext"));
  EXPECT_EQ(map->current_page, 2);
  EXPECT_FALSE(map->canNextClick);
  // The tap reaches the button and TapObject succeeds, but the block makes the map ignore it, so
  // the page stays 2.
  ASSERT_TRUE(sim->TapObject("btnPrev"));
  EXPECT_EQ(map->current_page, 2);
  sim->RunFor(0.35);
  EXPECT_TRUE(sim->log().Contains("btnName:btn18"));
  EXPECT_NE(sim->Find("BegunParticle copy"), nullptr);

  // Next on the last page rebuilds the same page and replays the marker.
  ASSERT_TRUE(sim->TapObject("btnNext"));
  sim->RunFor(0.35);
  EXPECT_EQ(map->current_page, 2);
  // One line comes from turning to page 2 and the second from the replay.
  EXPECT_EQ(sim->log().Count("btnName:btn18"), 2u);
  EXPECT_EQ(static_cast<int>(map->current_Btns.size()), 4);
}

// Seventeen levels make 2 pages, so a stored page of 5 becomes 2, both in the map and in the
// global that outlives it.
TEST_F(LevelMapTest, StoredPageBeyondTheListIsClamped) {
  UseLevelList(List(Group("lvA_", 17)));
  auto sim = MakeSim();
  BootToHome(*sim);
  GV::levelMap_current_page = 5;
  game::GameUtility::GoToSceneName("Level_Map");
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  EXPECT_EQ(Map(*sim)->current_page, 2);
  EXPECT_EQ(GV::levelMap_current_page, 2);
  EXPECT_NE(sim->Find("btn17"), nullptr);
}

// Lv1 is an array here where an object of named levels is expected. The page count stays at 1
// rather than 0, and level 1 is still marked as begun.
TEST_F(LevelMapTest, BrokenListShowsNoButtonsAndStillOpensLevelOne) {
  UseLevelList(R"({"Ver":3,"Lv1":[1,2]})");
  auto sim = MakeSim();
  OpenMap(*sim, GV::GameLevel::Lv1);
  EXPECT_TRUE(sim->log().Contains("levelsInitData has error"));
  EXPECT_EQ(Map(*sim)->page_count, 1);
  EXPECT_TRUE(Map(*sim)->current_Btns.empty());
  EXPECT_EQ(engine::PrefsStore::Get().GetInt("level_begin_Lv1_1", 0), 1);
}

// False when the button is missing, when the child is missing and when either is hidden, so a
// false answer alone does not prove that the button exists.
bool ChildShown(engine::Simulation& sim, const std::string& button, const char* child) {
  engine::SceneObject* b = sim.Find(button);
  engine::SceneObject* c = b ? b->FindChild(child) : nullptr;
  return c && c->activeInTree();
}

TEST_F(LevelMapTest, FinishedLevelsCarryTheDoneMarkAndTheNextOneALastingHighlight) {
  UseLevelList(List(Group("lvA_", 20)));
  auto sim = MakeSim();
  Begin("Lv1", 1, 4);  // levels 1 to 3 finished, 4 begun
  OpenMap(*sim, GV::GameLevel::Lv1);
  // The highest begun level is the one to play next, and those below it count as finished.
  EXPECT_EQ(Map(*sim)->NextLevel(), 4);
  // The first round looks at once and the second after 30 s, so a highlight that ran out with time
  // would fail.
  for (double wait : {0.0, 30.0}) {
    sim->RunFor(wait);
    for (int n = 1; n <= 16; ++n) {
      const std::string b = "btn" + std::to_string(n);
      EXPECT_EQ(ChildShown(*sim, b, "Done"), n <= 3) << b << " after " << wait << " s";
      EXPECT_EQ(ChildShown(*sim, b, "Next"), n == 4) << b << " after " << wait << " s";
      EXPECT_FALSE(ChildShown(*sim, b, "Cloud")) << b;
    }
  }
}

// Dots follow the pages while these are few: 24 levels make 2 and 40 make 3.
struct DotsCase {
  int levels;
  int dots;
};

class LevelMapDots : public LevelMapTest, public ::testing::WithParamInterface<DotsCase> {};

TEST_P(LevelMapDots, OneDotAPageATapTurnsToItAndTheEndArrowsAreDimmed) {
  const DotsCase c = GetParam();
  UseLevelList(List(Group("lvA_", c.levels)));
  auto sim = MakeSim();
  OpenMap(*sim, GV::GameLevel::Lv1);
  // Looks the arrow up on each call, so the value read after a page turn belongs to the arrow then
  // in the scene.
  auto alpha = [&](const char* name) { return sim->Find(name)->Get<engine::AtlasSprite>()->color.a; };
  int dots = 0;
  // Each dot found adds 1. Counting up to 10 also catches dots beyond the expected number.
  for (int p = 1; p <= 10; ++p) dots += sim->Find("pageDot" + std::to_string(p)) != nullptr;
  EXPECT_EQ(dots, c.dots);
  EXPECT_EQ(SpriteOf(*sim, "pageDot1"), "pageDotOn");
  EXPECT_EQ(SpriteOf(*sim, "pageDot2"), "pageDot");
  EXPECT_LT(alpha("btnPrev"), 1.0f);
  EXPECT_FLOAT_EQ(alpha("btnNext"), 1.0f);

  const std::string last = "pageDot" + std::to_string(c.dots);
  ASSERT_TRUE(sim->TapObject(last));
  sim->RunFor(0.35);
  EXPECT_EQ(Map(*sim)->current_page, c.dots);
  EXPECT_EQ(GV::levelMap_current_page, c.dots);
  EXPECT_EQ(SpriteOf(*sim, last), "pageDotOn");
  EXPECT_EQ(SpriteOf(*sim, "pageDot1"), "pageDot");
  // The first button of the last page: with 3 pages it is 16 * 2 + 1 = 33.
  EXPECT_NE(sim->Find("btn" + std::to_string(16 * (c.dots - 1) + 1)), nullptr);
  EXPECT_FLOAT_EQ(alpha("btnPrev"), 1.0f);
  EXPECT_LT(alpha("btnNext"), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Counts, LevelMapDots, ::testing::Values(DotsCase{24, 2}, DotsCase{40, 3}),
                         [](const auto& info) { return std::to_string(info.param.levels) + "Levels"; });

TEST_F(LevelMapTest, ManyPagesShowAWindowOfDotsAroundThePageShown) {
  // 16 * 30 is 480 levels on 30 pages, more than get a dot each.
  UseLevelList(List(Group("lvA_", 16 * 30)));
  auto sim = MakeSim();
  BootToHome(*sim);
  // Stored before the switch, since the map takes its page from here as it opens.
  GV::levelMap_current_page = 20;
  GV::gameLevel = GV::GameLevel::Lv1;
  game::GameUtility::GoToSceneName("Level_Map");
  ASSERT_TRUE(Arrived(*sim, "Level_Map"));
  int dots = 0;
  for (int p = 1; p <= 30; ++p) dots += sim->Find("pageDot" + std::to_string(p)) != nullptr;
  EXPECT_EQ(dots, game::LevelMapControl::kMaxDots);
  EXPECT_EQ(SpriteOf(*sim, "pageDot20"), "pageDotOn");
  // Pages 16 and 24 lie four to either side of page 20, so the window is centred on the page
  // shown.
  EXPECT_NE(sim->Find("pageDot16"), nullptr);
  EXPECT_NE(sim->Find("pageDot24"), nullptr);
}

}  // namespace
}  // namespace screens_test
