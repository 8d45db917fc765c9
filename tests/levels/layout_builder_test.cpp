/*
 * Feeds layout texts to CreateSceneDataControl and checks the objects it builds under
 * MiddleCenter. The fixture registers the types and writes a template and two scenes; Start then
 * opens a scene and returns its builder, whose InitSceneFromNetData gives an error text or
 * nothing. The tests cover a good layout, the order and kind of its members, the look in authoring
 * scenes, what remains after a malformed layout, and the upper bound on differences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/core/settings.h"
#include "engine/input/box_collider.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/scene_object.h"
#include "game/content/create_scene_data_control.h"
#include "game/play/bic_button_for_net.h"
#include "game/register_game.h"
#include "tests/levels/layout_fixture.h"
#include "tests/support/test_assets.h"

using engine::SceneObject;
using engine::Vec3;
using game::CreateSceneDataControl;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// The search goes on behind the inserted text, so a replacement that contains "from" is not
// replaced again. "from" must not be empty, as it would match at every position without end.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

class LayoutBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    assets.Template("Templates/test_quan", leveltest::kMarkTemplate);
    // Both scenes have the same content, so a different result between them can only come from the
    // scene's name.
    for (const char* scene : {"Builder", "Level_Editor_2"}) assets.Scene(scene, leveltest::BuilderScene());
  }

  // Opens the scene afresh on each call, so a loop can call it once per case and find MiddleCenter
  // empty. Returns null when the scene has no Builder object.
  CreateSceneDataControl* Start(const std::string& scene = "Builder") {
    EXPECT_TRUE(sim.Start(scene));
    sim.Step();
    SceneObject* b = sim.Find("Builder");
    return b ? b->Get<CreateSceneDataControl>() : nullptr;
  }

  SceneObject* Find(const std::string& name) { return sim.Find(name); }
  // These helpers use the found object and its component without a check, so the name must exist
  // in the scene.
  Vec3 BoxOf(const std::string& name) { return Find(name)->Get<engine::BoxCollider>()->size; }
  int GroupOf(const std::string& name) { return Find(name)->Get<game::BicButtonForNet>()->group; }
  float AlphaOf(const std::string& name) { return Find(name)->Get<engine::AtlasSprite>()->color.a; }

  // Declared before the Simulation, so the assets are made first and removed last.
  testing_support::TempAssets assets;
  engine::Simulation sim{testing_support::Headless()};
};

TEST_F(LayoutBuilderTest, SampleBuildsBothDifferencesUnderMiddleCenter) {
  CreateSceneDataControl* builder = Start();
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(builder->InitSceneFromNetData(leveltest::kSample), std::nullopt);
  SceneObject* middle = Find("MiddleCenter");
  ASSERT_EQ(middle->childCount(), 2);
  EXPECT_EQ(middle->GetChild(0)->name(), "quan1");
  EXPECT_EQ(middle->GetChild(1)->name(), "quan2");
  ExpectNear(middle->GetChild(0)->transform().position(), {-2.5f, 1.25f, 0});
  // Positions in a layout are world positions: the mark is at -4 although its parent stands at
  // -2.5, so the two are not added up.
  ExpectNear(Find("quan1L")->transform().position(), {-4, 1.5f, 0});
  ExpectNear(BoxOf("quan1L"), {1.2f, 1.2f, 0.2f});
  ExpectNear(Find("quan1R")->transform().position(), {3, 1.5f, 0});
  ExpectNear(Find("quan2R")->transform().position(), {3.25f, -2, 0});
  // A 0.8 unit difference still gets a finger-sized tap area; its ring circles the box.
  ExpectNear(BoxOf("quan2R"), {1.0f, 1.0f, 0.2f});
  // Both ring sizes are 1.25 times the size in the layout: 0.8 gives 1.0 and 1.2 gives 1.5. The
  // enlarged tap area does not enter, or the first would be 1.25.
  EXPECT_NEAR(Find("quan2R")->Get<engine::AtlasSprite>()->size.x, 1.0f, 1e-5f);
  EXPECT_NEAR(Find("quan1L")->Get<engine::AtlasSprite>()->size.y, 1.5f, 1e-5f);
  EXPECT_EQ(Find("quan1L")->parent()->name(), "quan1");
  // The group is the place of the difference in group1, counted from 1, and its left and right
  // marks share it.
  EXPECT_EQ(GroupOf("quan1L"), 1);
  EXPECT_EQ(GroupOf("quan1R"), 1);
  EXPECT_EQ(GroupOf("quan2R"), 2);
  EXPECT_EQ(builder->groupItem, (std::vector<std::string>{"quan1", "quan2"}));
  // Outside the authoring scenes the marks keep the template's look.
  EXPECT_FLOAT_EQ(AlphaOf("quan1L"), 0.5f);
  // Further children of the template are left as they are.
  EXPECT_NE(Find("quan1")->FindChild("extra"), nullptr);
}

TEST_F(LayoutBuilderTest, NumbersMayBeJsonNumbers) {
  // Takes the quotes off the sample's numbers. The pattern includes both quotes, so "-2" cannot
  // hit the beginning of "-2.5".
  std::string text = leveltest::kSample;
  for (const char* n :
       {"-2.5", "1.25", "-4", "1.5", "1.2", "0.2", "3.25", "-3.75", "0.8", "0.5", "-2", "3", "0"})
    text = Replace(text, std::string("\"") + n + "\"", n);
  // Makes sure the replacement took place; otherwise the test would just repeat the quoted form.
  ASSERT_EQ(text.find("\"1.25\""), std::string::npos);
  ASSERT_EQ(Start()->InitSceneFromNetData(text), std::nullopt);
  ExpectNear(Find("quan2L")->transform().position(), {-3.75f, -2, 0});
  ExpectNear(BoxOf("quan1R"), {1.2f, 1.2f, 0.2f});
}

// Members count in the order of the text. A mark named before "Pos" is passed over, so the
// template's child keeps its name "left", its group 7 and its own box.
TEST_F(LayoutBuilderTest, MarkBeforePosChangesNothing) {
  const std::string text = R"({"group1_count":"1","group1":["quan1"],"parts1":{"quan1":{
    "quan1L":["-4","1.5","0"],"Box_quan1L":["2","2","0.2"],"Pos":["-2.5","1.25","0"],
    "quan1R":["3","1.5","0"],"Box_quan1R":["1.2","1.2","0.2"]}}})";
  ASSERT_EQ(Start()->InitSceneFromNetData(text), std::nullopt);
  SceneObject* quan1 = Find("quan1");
  ASSERT_NE(quan1, nullptr);
  SceneObject* left = quan1->GetChild(0);
  EXPECT_EQ(left->name(), "left");
  EXPECT_EQ(left->Get<game::BicButtonForNet>()->group, 7);
  EXPECT_EQ(GroupOf("quan1R"), 1);
  // The template's child lies one unit to the left of its parent: -2.5 minus 1 gives -3.5. The -4
  // of the layout is not used.
  ExpectNear(left->transform().position(), {-3.5f, 1.25f, 0});
  ExpectNear(left->Get<engine::BoxCollider>()->size, {1, 1, 0});
  EXPECT_EQ(quan1->GetChild(1)->name(), "quan1R");
  ExpectNear(quan1->GetChild(1)->transform().position(), {3, 1.5f, 0});
}

// parts1 names quan1 first, but group1 lists quan2 first, and the list decides both the child
// order and the group numbers.
TEST_F(LayoutBuilderTest, GroupOrderComesFromTheListAndExtraMembersAreIgnored) {
  const std::string text = R"({"group1_count":"2","group1":["quan2","quan1"],"parts1":{
    "quan1":{"Pos":["0","0","0"],"quan1L":["-1","0","0"],"Box_quan1L":["1","1","0"],
             "quan1R":["1","0","0"],"Box_quan1R":["1","1","0"]},
    "quan2":{"Pos":["0","1","0"],"quan2L":["-1","1","0"],"Box_quan2L":["1","1","0"],
             "quan2R":["1","1","0"],"Box_quan2R":["1","1","0"],"quan2X":["9","9","9"],"Box_quan2X":["9","9","9"]}}})";
  CreateSceneDataControl* builder = Start();
  ASSERT_EQ(builder->InitSceneFromNetData(text), std::nullopt);
  SceneObject* middle = Find("MiddleCenter");
  ASSERT_EQ(middle->childCount(), 2);
  EXPECT_EQ(middle->GetChild(0)->name(), "quan2");
  EXPECT_EQ(GroupOf("quan2L"), 1);
  EXPECT_EQ(GroupOf("quan1R"), 2);
  EXPECT_EQ(Find("quan9"), nullptr);
  // The extra child still sits at its parent's position, so the 9,9,9 of quan2X has not reached
  // it.
  ExpectNear(Find("quan2")->FindChild("extra")->transform().position(), {0, 1, 0});
}

TEST_F(LayoutBuilderTest, AuthoringScenesShowMarksOpaque) {
  ASSERT_EQ(Start("Level_Editor_2")->InitSceneFromNetData(leveltest::kSample), std::nullopt);
  EXPECT_FLOAT_EQ(AlphaOf("quan1L"), 1.0f);
  EXPECT_FLOAT_EQ(AlphaOf("quan2R"), 1.0f);
}

// differencesKept is the number of children under MiddleCenter after the failure, because objects
// built before the error stay.
struct BadLayout {
  const char* what;
  std::string text;
  int differencesKept;
};

TEST_F(LayoutBuilderTest, MalformedLayoutsFailWithAnErrorAndKeepWhatWasBuilt) {
  // A valid first difference, so that a fault in the second one shows how much is kept.
  const std::string good1 =
      R"("quan1":{"Pos":["0","0","0"],"quan1L":["-1","0","0"],"Box_quan1L":["1","1","0"],
      "quan1R":["1","0","0"],"Box_quan1R":["1","1","0"]})";
  auto two = [&](const std::string& second) {
    return R"({"group1_count":"2","group1":["quan1","quan2"],"parts1":{)" + good1 + ",\"quan2\":" + second +
           "}}";
  };
  // An error at or before "Pos" in the second entry comes before its object is made, so 1 remains.
  // An error in a mark after "Pos" leaves the half-built object as well, so 2 remain. In the last
  // case the mark would be passed over for want of "Pos", yet its missing box is still an error.
  const std::vector<BadLayout> cases = {
      {"not JSON", "{\"group1_count\":", 0},
      {"empty", "", 0},
      {"array root", "[1,2]", 0},
      {"no count", R"({"group1":[],"parts1":{}})", 0},
      {"no group1", R"({"group1_count":"0","parts1":{}})", 0},
      {"no parts1", R"({"group1_count":"0","group1":[]})", 0},
      {"group1 not array", R"({"group1_count":"0","group1":"quan1","parts1":{}})", 0},
      {"parts1 not object", R"({"group1_count":"0","group1":[],"parts1":[]})", 0},
      {"entry missing", R"({"group1_count":"2","group1":["quan1","quan2"],"parts1":{)" + good1 + "}}", 1},
      {"entry not object", two("[]"), 1},
      {"Pos not array", two(R"({"Pos":"0,0,0"})"), 1},
      {"Pos too short", two(R"({"Pos":["0","0"]})"), 1},
      {"number that is no number", two(R"({"Pos":["0","x1","0"]})"), 1},
      {"element an object", two(R"({"Pos":["0",{},"0"]})"), 1},
      {"no Box_ member", two(R"({"Pos":["0","0","0"],"quan2L":["1","1","0"]})"), 2},
      {"bad box", two(R"({"Pos":["0","0","0"],"quan2L":["1","1","0"],"Box_quan2L":["a","1","0"]})"), 2},
      {"mark without Pos still checked", two(R"({"quan2L":["1","1","0"]})"), 1},
  };
  for (const BadLayout& c : cases) {
    SCOPED_TRACE(c.what);
    CreateSceneDataControl* builder = Start();
    ASSERT_NE(builder, nullptr);
    auto err = builder->InitSceneFromNetData(c.text);
    ASSERT_TRUE(err.has_value());
    // The error is returned to the caller and also written to the log.
    EXPECT_TRUE(sim.log().ContainsSubstring(*err));
    EXPECT_EQ(Find("MiddleCenter")->childCount(), c.differencesKept);
  }
}

// Builds a valid layout with differences quan1 to quan<n>, each with both marks, so the number of
// differences is the only thing that can be refused.
std::string ManyDifferences(int n) {
  std::string group, parts;
  for (int k = 1; k <= n; ++k) {
    const std::string d = "quan" + std::to_string(k);
    // The inner parentheses form a std::string first; without them two character pointers would be
    // added, which does not compile.
    group += (k > 1 ? "," : "") + ("\"" + d + "\"");
    parts += (k > 1 ? "," : "") + ("\"" + d + "\":{\"Pos\":[\"0\",\"0\",\"0\"],\"" + d +
                                   "L\":[\"-1\",\"0\",\"0\"],\"Box_" + d + "L\":[\"1\",\"1\",\"0\"],\"" + d +
                                   "R\":[\"1\",\"0\",\"0\"],\"Box_" + d + "R\":[\"1\",\"1\",\"0\"]}");
  }
  return "{\"group1_count\":\"" + std::to_string(n) + "\",\"group1\":[" + group + "],\"parts1\":{" + parts +
         "}}";
}

// A downloaded layout with thousands of differences would be built and then
// walked every frame: it is refused with one line before any mark exists.
TEST_F(LayoutBuilderTest, ALayoutWithMoreDifferencesThanTheBoundBuildsNothing) {
  // The pairs 64 and 65, and 12 and 13, show that the bound itself is still allowed and that the
  // setting moves it.
  struct Case {
    int differences;
    const char* maxSetting;  // empty: the default of 64
    bool built;
  } cases[] = {{64, "", true}, {65, "", false}, {20000, "", false}, {12, "12", true}, {13, "12", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.differences);
    // Set for every case, so a bound of 12 does not carry over to a case that wants the default.
    engine::Settings::Get().Set("level.maxDifferences", c.maxSetting[0] ? c.maxSetting : "64");
    CreateSceneDataControl* builder = Start();
    ASSERT_NE(builder, nullptr);
    // Created after Start, so only lines from the build are counted.
    engine::LogCapture log;
    auto err = builder->InitSceneFromNetData(ManyDifferences(c.differences));
    if (c.built) {
      EXPECT_EQ(err, std::nullopt);
      EXPECT_EQ(Find("MiddleCenter")->childCount(), c.differences);
      continue;
    }
    ASSERT_TRUE(err.has_value());
    // The message must give the real count, as in "65 differences".
    EXPECT_NE(err->find(std::to_string(c.differences) + " differences"), std::string::npos) << *err;
    EXPECT_EQ(log.Count(*err), 1u);
    EXPECT_EQ(Find("MiddleCenter")->childCount(), 0);
  }
  // The settings are shared by the process; the last case leaves the bound at 12, which would hold
  // for later tests too.
  engine::Settings::Get().Set("level.maxDifferences", "64");
}

}  // namespace
