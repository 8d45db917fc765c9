/*
 * Plays the built-in level scenes through taps and simulated time, then checks what the
 * controller, the sound record and the log hold. One test follows levelA_1 from a wrong tap to the
 * switch to the map and measures the delays from the last find and from the award. A second leaves
 * three screenshots in the artifact folder. The last test runs once for each scene in its list and
 * checks that marks, counts and star slots agree before it finds every difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/input/box_collider.h"
#include "game/core/game_manager.h"
#include "game/play/game_control.h"
#include "tests/play/play_fixture.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using playtest::Level;

// A point on the left picture that no mark covers.
std::optional<Vec3> EmptyPointOnLeftPicture(Level& level) {
  SceneObject* left = level.Obj("Left");
  const Vec3 c = left->transform().position();
  auto marks = left->GetAllInChildren<engine::BoxCollider>();
  // Tries a grid 0.4 apart around the picture's centre, lowest y first, and takes the first free
  // point, so the same layout gives the same point on each run. When marks cover the whole grid
  // the result is empty, and the callers assert on that.
  for (float dy = -2.2f; dy <= 2.2f; dy += 0.4f) {
    for (float dx = -2.8f; dx <= 2.8f; dx += 0.4f) {
      const Vec3 p{c.x + dx, c.y + dy, 0};
      bool covered = false;
      // The picture has a collider of its own; counted here, it would make points on the picture
      // look covered.
      for (auto* m : marks)
        if (m->sceneObject() != left && m->ContainsWorldPoint(p)) covered = true;
      if (!covered) return p;
    }
  }
  return std::nullopt;
}

TEST(LevelA1, PlayedFromStartToTheLevelMap) {
  Level level;
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  level.sim.RunFor(0.2);
  auto* control = level.Obj("GameControl")->Get<game::GameControl>();
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->needCount, 3);

  // A wrong tap: a short-lived cross and the soft sound.
  auto empty = EmptyPointOnLeftPicture(level);
  ASSERT_TRUE(empty);
  level.sim.TapWorld(*empty);
  EXPECT_NE(level.sim.Find("errorIcon copy"), nullptr);
  EXPECT_EQ(Level::Sounds("Sounds/wrong").size(), 1u);
  level.sim.RunFor(0.6);
  EXPECT_EQ(level.sim.Find("errorIcon copy"), nullptr);
  EXPECT_EQ(control->count, 0);

  // The hint sparkles the first difference not yet found.
  ASSERT_TRUE(level.sim.TapObject("BtnHint"));
  SceneObject* sparkle = level.sim.Find("sparkle copy");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_NEAR(sparkle->transform().position().x, level.Obj("quan1R")->transform().position().x, 1e-4);
  EXPECT_EQ(Level::Sounds("Sounds/star").size(), 1u);

  // Every difference, alternating sides.
  double lastFind = 0;
  for (int g = 1; g <= 3; ++g) {
    const std::string side = g % 2 ? "L" : "R";
    lastFind = level.sim.time();
    ASSERT_TRUE(level.sim.TapObject("quan" + std::to_string(g) + side));
    EXPECT_EQ(control->count, g);
    EXPECT_FLOAT_EQ(level.Alpha("quan" + std::to_string(g) + "L"), 1);
    EXPECT_FLOAT_EQ(level.Alpha("quan" + std::to_string(g) + "R"), 1);
    // No wait after the third find, so the clock still stands at lastFind when the wait for the
    // award begins.
    if (g < 3) level.sim.RunFor(0.7);
  }
  EXPECT_TRUE(control->isGameEnd);
  EXPECT_EQ(Level::Sounds("Sounds/found").size(), 3u);

  SceneObject* award = control->awardObject.get();
  ASSERT_NE(award, nullptr);
  // The result is not asserted: on a timeout the clock would stand about 3 s after the find, and
  // the 1.3 s check below would fail.
  level.sim.RunUntil([&] { return award->active(); }, 3);
  const double shown = level.sim.time();
  EXPECT_NEAR(shown - lastFind, 1.3, 0.05);
  EXPECT_EQ(game::GameManager::Instance().GetLevelBeign("Lv1_2"), 1);

  // The clock now stands near lastFind + 1.8, just past the praise, which is due at 1.6, or 0.3 s
  // after the award.
  level.sim.RunFor(0.5);
  auto praise = Level::SoundsStarting("Sounds/MA/good");
  ASSERT_EQ(praise.size(), 1u);
  EXPECT_NEAR(praise[0].time - lastFind, 1.6, 0.05);
  EXPECT_TRUE(praise[0].audible);

  // Counted just before the call, so the check does not depend on how many star sounds came
  // earlier.
  const size_t hints = Level::Sounds("Sounds/star").size();
  control->ShowHelpTip();
  EXPECT_EQ(Level::Sounds("Sounds/star").size(), hints) << "no hint once every difference is found";

  ASSERT_TRUE(
      level.sim.RunUntil([&] { return level.sim.log().Contains("SceneSwitcher: switch to Level_Map"); }, 5));
  // Measured from the award, not from the praise: the switch comes about 1.3 + 3.2 = 4.5 s after
  // the last find.
  EXPECT_NEAR(level.sim.time() - shown, 3.2, 0.05);
}

TEST(LevelA1, ScreenshotAfterTwoFinds) {
  Level level(true);
  ASSERT_TRUE(level.sim.Start("levelA_1"));
  level.sim.RunFor(0.2);
  ASSERT_TRUE(level.sim.TapObject("quan1L"));
  level.sim.RunFor(0.3);
  ASSERT_TRUE(level.sim.TapObject("quan2R"));
  level.sim.RunFor(1.0);
  const std::filesystem::path dir = TS_ARTIFACT_DIR;
  std::filesystem::create_directories(dir);
  const std::string shot = (dir / "levelA_1_two_finds.png").string();
  ASSERT_TRUE(level.sim.Screenshot(shot).ok());
  std::cout << "screenshot: " << shot << "\n";
  // A floor on the file's size, not a comparison of pixels; the picture itself is for a person to
  // look at.
  EXPECT_GT(std::filesystem::file_size(shot), 10000u);
  for (const char* m : {"quan1L", "quan1R", "quan2L", "quan2R"}) EXPECT_FLOAT_EQ(level.Alpha(m), 1) << m;
  EXPECT_FLOAT_EQ(level.Alpha("quan3L"), 0);

  // A wrong tap and a hint, caught mid-way; then the award.
  auto empty = EmptyPointOnLeftPicture(level);
  ASSERT_TRUE(empty);
  level.sim.TapWorld(*empty);
  ASSERT_TRUE(level.sim.TapObject("BtnHint"));
  // Short enough to catch the cross, which is gone 0.6 s after its tap.
  level.sim.RunFor(0.15);
  const std::string hint = (dir / "levelA_1_cross_and_hint.png").string();
  ASSERT_TRUE(level.sim.Screenshot(hint).ok());
  std::cout << "screenshot: " << hint << "\n";
  ASSERT_TRUE(level.sim.TapObject("quan3L"));
  // The award appears 1.3 s after the last find; 1.4 s more shows it well before the scene
  // switches 3.2 s after it.
  level.sim.RunFor(1.3 + 1.4);
  const std::string award = (dir / "levelA_1_award.png").string();
  ASSERT_TRUE(level.sim.Screenshot(award).ok());
  std::cout << "screenshot: " << award << "\n";
}

}  // namespace

namespace {

// Every built-in level scene is whole: both marks of each difference, one
// picture apart, on their pictures, and the level ends on its last find.
class BuiltInScenes : public testing::TestWithParam<const char*> {};

TEST_P(BuiltInScenes, EveryDifferenceHasTwoMarksAndTheLevelEnds) {
  Level level;
  ASSERT_TRUE(level.sim.Start(GetParam()));
  level.sim.RunFor(0.1);
  auto* control = level.Obj("GameControl")->Get<game::GameControl>();
  ASSERT_GT(control->needCount, 0);
  ASSERT_EQ(static_cast<int>(control->quan.size()), control->needCount);
  ASSERT_EQ(static_cast<int>(control->starsPos.size()), control->needCount);
  for (int g = 1; g <= control->needCount; ++g) {
    SceneObject* l = level.Obj("quan" + std::to_string(g) + "L");
    SceneObject* r = level.Obj("quan" + std::to_string(g) + "R");
    ASSERT_TRUE(l && r);
    // Groups are numbered from 1 in the object names and from 0 in the list, which holds the right
    // mark of each.
    EXPECT_EQ(control->quan[g - 1].get(), r);
    // 6.8 design units apart, as the pair is scaled to fit the screen.
    const float pairScale = level.Obj("PicturePair")->transform().worldScale().x;
    // With a pair scale of 0.5, for example, the marks must stand 3.4 world units apart.
    EXPECT_NEAR(r->transform().position().x - l->transform().position().x, 6.8 * pairScale, 1e-4);
    EXPECT_NEAR(r->transform().position().y, l->transform().position().y, 1e-4);
    EXPECT_TRUE(level.Obj("Left")->Get<engine::BoxCollider>()->ContainsWorldPoint(l->transform().position()));
    auto* box = l->Get<engine::BoxCollider>();
    EXPECT_GE(box->size.x, 1.0f) << "smaller than a finger's tap area";
    EXPECT_GE(box->size.y, 1.0f);
  }
  for (int g = 1; g <= control->needCount; ++g)
    ASSERT_TRUE(level.sim.TapObject("quan" + std::to_string(g) + "R"));
  EXPECT_TRUE(control->isGameEnd);
  EXPECT_TRUE(Level::Sounds("Sounds/wrong").empty());
}

// A scene listed here must use the object names read above: GameControl, PicturePair, Left and the
// quan marks.
INSTANTIATE_TEST_SUITE_P(Scenes, BuiltInScenes,
                         testing::Values("levelA_1", "levelA_2", "levelA_3", "levelA_4"));

}  // namespace
