// The stage rules on small hand-made scenes, and the changes inside things:
// each found by the verifier, its mark on the changed part alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levelgen/level.h"

namespace {

using levelgen::Item;
using levelgen::Scene;

// Places an item by its base: y is where it stands and height reaches up from there. support is
// the index in the scene's items of the thing it stands on, or -1 for none.
Item Thing(const std::string& kind, double x, double y, double height, int support = -1) {
  Item item;
  item.kind = levelgen::KindIndex(kind);
  // An unknown name fails the test here but does not stop it, so the item still goes into the
  // scene.
  EXPECT_GE(item.kind, 0) << kind;
  item.x = x;
  item.y = y;
  item.height = height;
  item.support = support;
  item.detail.count = 2;
  return item;
}

// A kitchen whose floor starts at 336 px: a table in the middle with a cup on
// its top (200 px up from its base at 600), a clock and a picture on the wall.
Scene Kitchen() {
  Scene scene;
  scene.theme = levelgen::ThemeIndex("kitchen");
  // The cup's support of 0 is the table's place in this list, and the cases below change items by
  // index: 0 table, 1 cup, 2 clock, 3 frame. Reordering the list would break both.
  scene.items = {Thing("table", 416, 600, 200), Thing("cup", 416, 400, 80, 0), Thing("clock", 120, 220, 100),
                 Thing("frame", 700, 240, 100)};
  return scene;
}

struct StageCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*change)(Scene&);
  const char* error;  // empty: the stage passes
};

// Each case starts from a fresh kitchen that passes, and bends one thing. The text is a part of
// the expected message, so a case fails if the scene is turned down for another reason.
const StageCase kStageCases[] = {
    {"TableWithACupOnItPasses", [](Scene&) {}, ""},
    {"TeddyInFrontOfTheTableOverlapsIt", [](Scene& s) { s.items.push_back(Thing("teddy", 430, 660, 280)); },
     "overlap"},
    {"CatFloatingOnTheWallIsNotOnTheGround", [](Scene& s) { s.items.push_back(Thing("cat", 400, 250, 80)); },
     "is not standing on the ground"},
    {"CupAboveTheTableTopIsNotOnIt", [](Scene& s) { s.items[1].y = 380; }, "is not standing on the table"},
    {"CupWiderThanTheTableTopIsNotOnIt", [](Scene& s) { s.items[1].x = 600; },
     "is not standing on the table"},
    {"ClockOnTheFloorIsOutsideTheWall", [](Scene& s) { s.items[2].y = 500; }, "is outside the wall"},
    {"NothingOnTheWallLeavesItEmpty",
     [](Scene& s) {
       // Drops the clock and the frame but keeps the table and cup. The cat on the left and the
       // teddy on the right keep both sides filled, so the bare wall is what gets reported.
       s.items.resize(2);
       s.items.push_back(Thing("cat", 100, 640, 90));
       s.items.push_back(Thing("teddy", 740, 640, 90));
     },
     "the wall is empty"},
    {"EverythingOnTheLeftLeavesTheRightEmpty",
     [](Scene& s) {
       // The cup moves with the table so that it still stands on it. With the frame at 300 and the
       // clock already at 120, nothing is left on the right.
       s.items[0].x = s.items[1].x = 240;
       s.items[3].x = 300;
     },
     "the right of the picture is empty"},
    {"HiddenThingsDoNotCount", [](Scene& s) { s.items[2].hidden = s.items[3].hidden = true; },
     "the wall is empty"},
};

class StageTest : public testing::TestWithParam<StageCase> {};

TEST_P(StageTest, ChecksTheStage) {
  Scene scene = Kitchen();
  GetParam().change(scene);
  const levelgen::CompositionResult result = levelgen::CheckComposition(scene);
  const std::string error = GetParam().error;
  if (error.empty()) {
    EXPECT_TRUE(result.ok) << result.error;
  } else {
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StageTest, testing::ValuesIn(kStageCases),
                         [](const testing::TestParamInfo<StageCase>& i) {
                           // googletest needs each name to be unique and made of letters, digits
                           // and underscores, so a new case must be named that way.
                           return std::string(i.param.name);
                         });

TEST(StageTest, BirdOnTheGrassIsOutsideTheSky) {
  Scene scene;
  scene.theme = levelgen::ThemeIndex("garden");
  // The house and the butterfly are where they belong; the bird, at the same base line as the
  // house, is the one thing out of place.
  scene.items = {Thing("house", 120, 600, 200), Thing("butterfly", 420, 200, 80),
                 Thing("bird", 700, 600, 80)};
  const levelgen::CompositionResult result = levelgen::CheckComposition(scene);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("the bird is outside the sky"), std::string::npos) << result.error;
}

TEST(StageTest, ComposedScenesKeepTheRulesInEveryTheme) {
  const auto rules = levelgen::RulesForGroup("Lv3");
  for (int theme = 0; theme < static_cast<int>(levelgen::Themes().size()); ++theme) {
    // A fixed seed for each theme makes a failure repeatable. The generator is shared by the four
    // tries, so each try draws a different scene.
    art::Rng rng(1000 + theme);
    int passed = 0;
    for (int t = 0; t < 4; ++t)
      passed += levelgen::CheckComposition(levelgen::ComposeScene(theme, rules->composition, rng)).ok;
    // The generator draws again when a stage fails; most must pass at once.
    EXPECT_GE(passed, 2) << levelgen::Themes()[theme].name;
  }
}

TEST(StageTest, FartherThingsStandHigherAndSmaller) {
  const levelgen::Bands bands = levelgen::StageBands(levelgen::Themes()[levelgen::ThemeIndex("garden")]);
  // The two ends of the scale: full size at the bottom edge of the picture, kFarScale at the
  // horizon.
  EXPECT_DOUBLE_EQ(levelgen::DepthScale(bands, levelgen::kPictureHeight), 1.0);
  EXPECT_DOUBLE_EQ(levelgen::DepthScale(bands, bands.horizon), levelgen::kFarScale);
  // Drawn far to near: the nearer of two ground things comes later.
  Scene scene;
  scene.theme = levelgen::ThemeIndex("garden");
  scene.items = {Thing("cat", 300, 640, 100), Thing("dog", 320, 420, 70), Thing("butterfly", 500, 200, 60)};
  // The result holds indices into items, farthest first: the butterfly in the sky, then the dog at
  // 420, then the cat at 640, which is lowest and so nearest.
  EXPECT_EQ(levelgen::DrawOrder(scene), (std::vector<int>{2, 1, 0}));
}

// A change inside one big thing on an otherwise still stage.
struct DetailCase {
  const char* kind;
  levelgen::DiffKind change;
  // Set for each kind of change, since a face takes up less of a bear than its pattern does.
  double maxShareOfThing;  // the mark's box against the thing's own box
};

class DetailTest : public testing::TestWithParam<DetailCase> {};

TEST_P(DetailTest, VerifierFindsItAndTheMarkCoversThePart) {
  const DetailCase& c = GetParam();
  const auto rules = levelgen::RulesForGroup("Lv3");
  Scene scene;
  scene.theme = levelgen::ThemeIndex("garden");
  // The thing under test has to be item 0, as the checks below look there. The other two stay as
  // they are.
  scene.items = {Thing(c.kind, 420, 600, 260), Thing("butterfly", 120, 160, 70),
                 Thing("tulip", 760, 620, 90)};
  art::Rng rng(7);
  const auto change = levelgen::ProposeFor(scene, *rules, c.change, 0, rng);
  ASSERT_TRUE(change);
  const art::Surface left = levelgen::RenderScene(scene);
  // The mark is worked out from the unchanged scene and the proposal. The change is then applied
  // to a copy, so the left picture's scene stays as it was drawn.
  const auto box = levelgen::MarkBox(scene, left, *change, *rules);
  ASSERT_TRUE(box) << "the change is too small to see";
  Scene changed = scene;
  levelgen::Apply(changed, *change);
  EXPECT_EQ(changed.items[0].kind, scene.items[0].kind) << "the thing stays what it is";
  const art::Surface right = levelgen::RenderScene(changed);
  // This one box is all the verifier is given, so a change that spills outside it is an error.
  const levelgen::VerifyResult verdict = levelgen::VerifyPair(left, right, {*box}, rules->verify);
  EXPECT_TRUE(verdict.ok) << verdict.error;

  const levelgen::BoxF thing = levelgen::ItemBounds(scene.items[0]);
  // The mark may reach up to 12 px past the thing on each side, but no farther.
  EXPECT_GE(box->x, thing.x - 12);
  EXPECT_GE(box->y, thing.y - 12);
  EXPECT_LE(box->x + box->w, thing.x + thing.w + 12);
  EXPECT_LE(box->y + box->h, thing.y + thing.h + 12);
  // For a thing of 200 by 260 px and a share of 0.45, the mark must cover less than 23400 of its
  // 52000 square pixels. A mark round the whole thing would fail.
  EXPECT_LT(box->w * box->h, c.maxShareOfThing * thing.Area())
      << "the mark covers more than the changed part";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DetailTest,
                         testing::Values(DetailCase{"cat", levelgen::DiffKind::kPart, 0.45},
                                         DetailCase{"bear", levelgen::DiffKind::kPattern, 0.6},
                                         DetailCase{"bear", levelgen::DiffKind::kFace, 0.35},
                                         DetailCase{"house", levelgen::DiffKind::kCount, 0.3}),
                         [](const testing::TestParamInfo<DetailCase>& i) {
                           // The bear appears twice, so the kind alone would give two tests the
                           // same name; the change is added to tell them apart.
                           return std::string(i.param.kind) + "_" + levelgen::DiffKindName(i.param.change);
                         });

TEST(DetailTest, KindsWithoutThePartTakeNoSuchChange) {
  const auto rules = levelgen::RulesForGroup("Lv3");
  Scene scene;
  scene.theme = levelgen::ThemeIndex("garden");
  scene.items = {Thing("tulip", 420, 600, 260)};
  art::Rng rng(7);
  // Runs through every detail change that Lv3 allows, so a kind added to the rules is tried on the
  // tulip too.
  for (levelgen::DiffKind kind : rules->detailKinds)
    EXPECT_FALSE(levelgen::ProposeFor(scene, *rules, kind, 0, rng));
}

TEST(DetailTest, GroupsUseDetailsByAge) {
  EXPECT_EQ(levelgen::RulesForGroup("Lv1")->detailDifferences, 0);
  const auto lv2 = levelgen::RulesForGroup("Lv2"), lv3 = levelgen::RulesForGroup("Lv3");
  EXPECT_GT(lv2->detailDifferences, 0);
  // Doubling avoids the rounding of an integer half. Out of 5 differences, 2 details are under
  // half (4 < 5) and 3 are over (6 > 5), so Lv2 must stay below half and Lv3 above it.
  EXPECT_LT(2 * lv2->detailDifferences, lv2->differences);
  EXPECT_GT(2 * lv3->detailDifferences, lv3->differences);
}

}  // namespace
